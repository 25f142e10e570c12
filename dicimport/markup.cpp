// Removing markup from definitions: StarDict's HTML, Pango and XDXF fields, and dictd databases
// and tab-separated text whose definitions are HTML.
#include "dicimport/markup.h"

#include <cstdint>

#include "common/utf8.h"
#include "dicimport/html_entities.h"
#include "dicimport/text.h"

namespace dicimport {

// HTML's own element names, sorted.
static constexpr std::string_view HtmlElements[] = {
    "a",      "abbr",   "address", "article", "aside", "b",    "big",    "blockquote", "body", "br",     "caption",
    "center", "cite",   "code",    "col",     "dd",    "del",  "dfn",    "div",        "dl",   "dt",     "em",
    "font",   "footer", "h1",      "h2",      "h3",    "h4",   "h5",     "h6",         "head", "header", "hr",
    "html",   "i",      "img",     "ins",     "kbd",   "li",   "mark",   "nav",        "ol",   "p",      "pre",
    "q",      "s",      "samp",    "section", "small", "span", "strike", "strong",     "sub",  "sup",    "table",
    "tbody",  "td",     "tfoot",   "th",      "thead", "tr",   "tt",     "u",          "ul",   "var",    "wbr",
};

// Elements whose start and end break the line: the block elements of HTML and XDXF's definition.
static constexpr std::string_view BreakingElements[] = {
    "blockquote", "br", "dd", "def", "div", "dl", "dt",  "h1",    "h2", "h3", "h4",
    "h5",         "h6", "hr", "li",  "ol",  "p",  "pre", "table", "tr", "ul",
};

// Elements whose content is a program or a style sheet, not text.
static constexpr std::string_view DroppedElements[] = {"script", "style"};

static bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_name_char(char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
}
static char small_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether two element names are the same without regard to case.
static bool same_name(std::string_view one, std::string_view other) {
  if (one.size() != other.size()) return false;
  for (size_t i = 0; i < one.size(); ++i) {
    if (small_letter(one[i]) != small_letter(other[i])) return false;
  }
  return true;
}

template <size_t N>
static bool name_in(const std::string_view (&names)[N], std::string_view name) {
  for (std::string_view candidate : names) {
    if (same_name(candidate, name)) return true;
  }
  return false;
}

struct Tag {
  size_t end = 0;  // the offset just past the tag; 0 when the text at the offset is no tag
  std::string_view name;
  bool closing = false;
};

// The next place of a pattern in a text, remembered: a text with many '<' and no '>' after them
// is searched once, not once per '<'.
struct NextPlace {
  std::string_view pattern;
  size_t searched_from = std::string_view::npos;
  size_t found = std::string_view::npos;
};

static size_t find_next(std::string_view text, NextPlace& place, size_t from) {
  if (place.searched_from == std::string_view::npos || from < place.searched_from ||
      (place.found != std::string_view::npos && from > place.found)) {
    place.searched_from = from;
    place.found = text.find(place.pattern, from);
  }
  return place.found;
}

// Reads the tags of one text.
struct TagReader {
  std::string_view text;
  NextPlace close{">"};
  NextPlace comment_end{"-->"};
};

// The tag that begins with the '<' at `at`: `<name ...>`, `</name>`, `<name/>`, a comment
// `<!-- -->`, or a declaration `<!...>` or `<?...>` (these two with an empty name).
static Tag read_tag(TagReader& reader, size_t at) {
  std::string_view text = reader.text;
  Tag tag;
  size_t i = at + 1;
  if (text.compare(i, 3, "!--") == 0) {
    size_t close = find_next(text, reader.comment_end, i + 3);
    if (close != std::string_view::npos) tag.end = close + 3;
    return tag;
  }
  if (i < text.size() && (text[i] == '!' || text[i] == '?')) {
    size_t close = find_next(text, reader.close, i);
    if (close != std::string_view::npos) tag.end = close + 1;
    return tag;
  }
  if (i < text.size() && text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  if (i >= text.size() || !is_name_start(text[i])) return tag;
  size_t name_start = i;
  while (i < text.size() && is_name_char(text[i])) ++i;
  if (i >= text.size() ||
      !(text[i] == '>' || text[i] == '/' || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
    return tag;
  }
  size_t close = find_next(text, reader.close, i);
  if (close == std::string_view::npos) return tag;
  tag.name = text.substr(name_start, i - name_start);
  tag.end = close + 1;
  return tag;
}

// Decodes the character reference that begins with the '&' at `at` into `out` and returns the
// offset past it; returns `at` when the text there is no reference that HTML defines. A number
// from 0x80 to 0x9F stands for its Windows-1252 character, as browsers read it.
static size_t decode_entity(std::string& out, std::string_view text, size_t at) {
  size_t semicolon = text.substr(0, at + LongestEntityName + 2).find(';', at + 1);
  if (semicolon == std::string_view::npos || semicolon == at + 1) return at;
  std::string_view body = text.substr(at + 1, semicolon - at - 1);
  if (body[0] == '#') {
    bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    size_t first = hex ? 2 : 1;
    if (first >= body.size()) return at;
    uint32_t code = 0;
    for (size_t i = first; i < body.size(); ++i) {
      char c = body[i];
      uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
        digit = static_cast<uint32_t>((c | 0x20) - 'a' + 10);
      } else {
        return at;
      }
      code = code * (hex ? 16 : 10) + digit;
      if (code > 0x10FFFF) return at;
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return at;
    if (code >= 0x80 && code <= 0x9F) code = windows_1252_character(static_cast<unsigned char>(code));
    append_utf8_code_point(out, code);
    return semicolon + 1;
  }
  std::string_view characters = html_entity_text(body);
  if (characters.empty()) return at;
  out.append(characters);
  return semicolon + 1;
}

// The offset past the end tag `</name>` that closes the element whose content starts at `at`
// (compared without regard to case), or the text's end when it is missing.
static size_t past_end_tag(TagReader& reader, size_t at, std::string_view name) {
  std::string_view text = reader.text;
  for (size_t close = text.find("</", at); close != std::string_view::npos;) {
    Tag tag = read_tag(reader, close);
    if (tag.end != 0 && same_name(tag.name, name)) return tag.end;
    close = text.find("</", tag.end != 0 ? tag.end : close + 2);
  }
  return text.size();
}

// The bytes that end a run of text to copy: a tag's start, a reference's start, and in HTML a line
// end (which is a blank there).
struct SpecialBytes {
  bool in_text[256];
  bool in_html[256];
  constexpr SpecialBytes() : in_text(), in_html() {
    for (int c : {'<', '&'}) in_text[c] = in_html[c] = true;
    for (int c : {'\n', '\r'}) in_html[c] = true;
  }
};
static constexpr SpecialBytes Specials;

void append_without_markup(std::string& out, std::string_view text, Markup markup) {
  TagReader reader{text};
  const bool* special_byte = markup == Markup::html ? Specials.in_html : Specials.in_text;
  size_t i = 0;
  while (i < text.size()) {
    size_t special = i;
    while (special < text.size() && !special_byte[static_cast<unsigned char>(text[special])]) ++special;
    out.append(text.data() + i, special - i);
    i = special;
    if (i >= text.size()) break;
    char c = text[i];
    if (c == '\n' || c == '\r') {
      out.push_back(' ');
      ++i;
    } else if (c == '&') {
      size_t next = decode_entity(out, text, i);
      if (next == i) {
        out.push_back('&');
        ++i;
      } else {
        i = next;
      }
    } else {
      Tag tag = read_tag(reader, i);
      if (tag.end == 0) {
        out.push_back('<');
        ++i;
        continue;
      }
      if (name_in(BreakingElements, tag.name)) out.push_back('\n');
      i = tag.end;
      if (!tag.closing && name_in(DroppedElements, tag.name)) i = past_end_tag(reader, i, tag.name);
    }
  }
}

bool uses_html(std::string_view text) {
  TagReader reader{text};
  for (size_t at = text.find('<'); at != std::string_view::npos;) {
    Tag tag = read_tag(reader, at);
    if (tag.end != 0 && name_in(HtmlElements, tag.name) && (tag.closing || same_name(tag.name, "br"))) return true;
    at = text.find('<', tag.end != 0 ? tag.end : at + 1);
  }
  return false;
}

void survey_markup(MarkupSurvey& survey, std::string_view definition) {
  ++survey.definitions;
  if (uses_html(definition)) ++survey.with_html;
}

bool mostly_html(const MarkupSurvey& survey) { return survey.with_html * 2 > survey.definitions; }

}  // namespace dicimport
