// Reading tab-separated text: one headword<TAB>definition line per entry.
#include "dicimport/tab_reader.h"

#include "dicimport/markup.h"
#include "dicimport/text.h"

namespace dicimport {

// Calls `visit(line, line_number)` for each line without its line end.
template <typename Visit>
static void for_each_line(std::string_view text, Visit visit) {
  size_t position = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  uint64_t number = 0;
  while (position < text.size()) {
    std::string_view line = next_line(text, position);
    ++number;
    if (!visit(line, number)) return;
  }
}

static bool definitions_use_html(std::string_view text) {
  bool html = false;
  for_each_line(text, [&](std::string_view line, uint64_t) {
    size_t tab = line.find('\t');
    if (!line.starts_with("##") && tab != std::string_view::npos) html = uses_html(line.substr(tab + 1));
    return !html;
  });
  return html;
}

static void decode_escapes(std::string& out, std::string_view definition) {
  out.clear();
  size_t position = 0;
  for (;;) {
    size_t backslash = definition.find('\\', position);
    if (backslash == std::string_view::npos || backslash + 1 == definition.size()) {
      out.append(definition.substr(position));
      return;
    }
    out.append(definition.substr(position, backslash - position));
    char next = definition[backslash + 1];
    if (next == 'n') {
      out.push_back('\n');
    } else if (next == 't') {
      out.push_back('\t');
    } else if (next == '\\') {
      out.push_back('\\');
    } else {
      out.append(definition.substr(backslash, 2));
    }
    position = backslash + 2;
  }
}

// The name in a `##name` line: what follows the key after blanks, ':' or '='.
static void take_description(Import& import, std::string_view value) {
  size_t start = value.find_first_not_of(" \t:=");
  import.description.clear();
  if (start != std::string_view::npos) append_one_line(import.description, value.substr(start), " ");
}

void read_tab_text(std::string_view text, const std::string& name, Import& import) {
  bool html = definitions_use_html(text);
  std::string decoded;
  std::string definition;
  Place place{name, 0, true};
  for_each_line(text, [&](std::string_view line, uint64_t number) {
    place.number = number;
    if (line.empty()) return true;
    require_utf8(line, place, "line");
    if (line.starts_with("##")) {
      count_metadata(import);
      if (line.starts_with("##name") && (line.size() == 6 || line.find_first_of(" \t:=", 6) == 6)) {
        take_description(import, line.substr(6));
      }
      return true;
    }
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      skip_line(import, skip_no_tab, place);
      return true;
    }
    decode_escapes(decoded, line.substr(tab + 1));
    const std::string* meaning = &decoded;
    if (html) {
      definition.clear();
      append_without_markup(definition, decoded, Markup::html_elements);
      meaning = &definition;
    }
    std::string_view headwords = line.substr(0, tab);
    size_t start = 0;
    for (;;) {
      size_t bar = headwords.find('|', start);
      add_entry(import, headwords.substr(start, bar == std::string_view::npos ? bar : bar - start), *meaning, place);
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    return true;
  });
}

}  // namespace dicimport
