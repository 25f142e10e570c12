// Removing markup from definitions: StarDict's HTML, Pango and XDXF fields, and dictd databases
// and tab-separated text whose definitions are HTML.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dicimport {

enum class Markup {
  html,   // StarDict `h`, and HTML definitions of other sources: a line end in the text is a blank
  pango,  // StarDict `g`: line ends kept
  xdxf,   // StarDict `x`: line ends kept
};

// Appends `text` to `out` without its tags and without the content of `<script>` and `<style>`,
// character references decoded (all of HTML's names, `&#233;`, `&#xE9;`), and a line end for each
// `<br>` and each start and end of a block (paragraph, list item, table row, ...).
void append_without_markup(std::string& out, std::string_view text, Markup markup);

// Whether `text` uses HTML: it holds a `<br>` tag or the end tag of an HTML element.
bool uses_html(std::string_view text);

// Whether a source's definitions are HTML: most of those surveyed use it.
struct MarkupSurvey {
  uint64_t definitions = 0;
  uint64_t with_html = 0;
};

void survey_markup(MarkupSurvey& survey, std::string_view definition);
bool mostly_html(const MarkupSurvey& survey);

}  // namespace dicimport
