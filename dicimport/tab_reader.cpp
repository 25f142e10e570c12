// Reading tab-separated text: one headword<TAB>definition line per entry.
#include "dicimport/tab_reader.h"

#include "dicimport/line_joining.h"
#include "dicimport/markup.h"
#include "dicimport/source_style.h"
#include "dicimport/text.h"

namespace dicimport {

// The longest line: a definition no converter could hold, and its headwords.
static constexpr size_t MaxLine = MaxDefinitionBytes + (1 << 16);

static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Empty bytes have no tab, so they give false.
bool looks_like_tab_text(std::string_view bytes) {
  return bytes.find('\t') != std::string_view::npos && bytes.find('\0') == std::string_view::npos;
}

// `look_ahead` is how many bytes peek_lines may show before they are read. read_tab_text asks for
// StyleSampleBytes, while read_tab_description asks for none.
static void open_text(LineStream& lines, ByteStream& text, size_t look_ahead) {
  open_lines(lines, text, MaxLine, look_ahead);
}

// The next line, without the byte order mark of the first.
static bool next_text_line(LineStream& lines, std::string_view& line, bool& over_long) {
  if (!next_line(lines, line, over_long)) return false;
  if (lines.number == 1 && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
  return true;
}

// The value of a `##name` line: what follows the key after blanks, ':' or '='; false for other lines.
static bool name_value(std::string_view line, std::string_view& value) {
  // The key must be exactly "##name", or be followed by a blank, ':' or '='. For example,
  // "##names" is not a name line.
  if (!line.starts_with("##name") || (line.size() > 6 && line.find_first_of(" \t:=", 6) != 6)) return false;
  // Any run of separators is skipped: "##name = X" gives "X", and a bare "##name" gives an empty
  // value.
  size_t start = line.find_first_not_of(" \t:=", 6);
  value = start == std::string_view::npos ? std::string_view() : line.substr(start);
  return true;
}

// Reads every line. Over-long lines are passed over, and each name line replaces the description,
// so the last one wins.
std::string read_tab_description(ByteStream& text, Import& import) {
  LineStream lines;
  open_text(lines, text, 0);
  std::string_view line, value;
  bool over_long;
  std::string decoded, description;
  while (next_text_line(lines, line, over_long)) {
    if (over_long || !name_value(line, value)) continue;
    value = as_utf8(import, value, decoded, Place{text.file->name, lines.number, true}, "the name");
    description.clear();
    append_one_line(description, value, " ");
  }
  return description;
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

// Studies the definitions of the first lines for the style.
static void learn_style(LineStream& lines, Import& import) {
  // The peeked bytes stay in the stream, so read_tab_text reads these same lines again as entries.
  std::string_view ahead = peek_lines(lines);
  if (ahead.starts_with(ByteOrderMark)) ahead.remove_prefix(ByteOrderMark.size());
  StyleSurvey survey;
  std::string definition;
  size_t position = 0;
  // Stops once StyleSampleBytes of definition text have been surveyed, or when the peeked bytes
  // run out.
  while (position < ahead.size() && survey.bytes < StyleSampleBytes) {
    std::string_view line = next_line(ahead, position);
    size_t tab = line.find('\t');
    if (line.starts_with("##") || tab == std::string_view::npos) continue;
    // Escapes are decoded first, so the survey sees the line ends that the entries will have.
    decode_escapes(definition, line.substr(tab + 1));
    survey_definition(survey, definition);
  }
  settle_style(import, survey);
}

// The definition of a line: its escapes decoded, and in HTML its markup removed first, so that an
// escaped line end stays a line end where HTML's own line ends are blanks.
static std::string_view definition_of(Import& import, std::string_view text, std::string& decoded, std::string& plain) {
  if (!import.style.html) {
    decode_escapes(decoded, text);
    return decoded;
  }
  plain.clear();
  append_without_markup(plain, text, Markup::html);
  decode_escapes(decoded, plain);
  return decoded;
}

// The style must be settled before the first entry, because definition_of depends on
// `import.style.html`.
void read_tab_text(ByteStream& text, const std::string& name, Import& import) {
  LineStream lines;
  open_text(lines, text, StyleSampleBytes);
  learn_style(lines, import);
  std::string utf8, decoded, plain;
  Place place{name, 0, true};
  std::string_view line;
  bool over_long;
  while (next_text_line(lines, line, over_long)) {
    place.number = lines.number;
    // Empty lines are passed over without being counted as skipped.
    if (line.empty()) continue;
    // Every "##" line, including "##name", counts as metadata and is not an entry.
    if (line.starts_with("##")) {
      count_metadata(import);
      continue;
    }
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      skip_line(import, skip_no_tab, place);
      continue;
    }
    // The size is measured on the raw bytes, before decoding. The headword is made UTF-8 only for
    // the skip's message.
    if (over_long || line.size() - tab - 1 > MaxDefinitionBytes) {
      skip_long_definition(import, as_utf8(import, line.substr(0, tab), utf8, place, "the headword"), 0, place);
      continue;
    }
    line = as_utf8(import, line, utf8, place, "the line");
    // The tab is found again, because making the line UTF-8 can lengthen the headwords before it.
    tab = line.find('\t');
    std::string_view headwords = line.substr(0, tab);
    // Computed once and shared by every alternative headword.
    std::string_view definition = definition_of(import, line.substr(tab + 1), decoded, plain);
    size_t start = 0;
    // "a|b" adds "a" and "b" with the same definition. "a||b" also adds an empty headword between
    // them, and a line with no '|' adds its whole headword part.
    for (;;) {
      size_t bar = headwords.find('|', start);
      add_entry(import, headwords.substr(start, bar == std::string_view::npos ? bar : bar - start), definition, place);
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }
}

}  // namespace dicimport
