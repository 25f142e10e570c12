// Removing markup from definitions that the source marks as markup: StarDict's HTML, Pango and
// XDXF fields, and tab-separated text written with HTML.
#pragma once

#include <string>
#include <string_view>

namespace dicimport {

enum class Markup {
  html,           // StarDict `h`: every tag removed; a line end in the text is a blank
  pango,          // StarDict `g`: every tag removed; line ends kept
  xdxf,           // StarDict `x`: every tag removed; line ends kept
  html_elements,  // tab-separated text: only tags with HTML's own element names removed
};

// Appends `text` to `out` without its tags, character entities (`&amp;`, `&#233;`, `&#xE9;`)
// decoded, and a line end for each `<br>` and each start and end of a block (paragraph, list
// item, table row, ...).
void append_without_markup(std::string& out, std::string_view text, Markup markup);

// Whether `text` uses HTML: it holds a `<br>` tag or the end tag of an HTML element.
bool uses_html(std::string_view text);

}  // namespace dicimport
