// Removing markup from definitions that the source marks as markup: StarDict's HTML, Pango and
// XDXF fields, and tab-separated text written with HTML.
#include "dicimport/markup.h"

#include <cstdint>

#include "common/utf8.h"

namespace dicimport {

// HTML's own element names, sorted.
static const char* const HtmlElements[] = {
    "a",      "abbr",   "address", "article", "aside", "b",    "big",    "blockquote", "body", "br",     "caption",
    "center", "cite",   "code",    "col",     "dd",    "del",  "dfn",    "div",        "dl",   "dt",     "em",
    "font",   "footer", "h1",      "h2",      "h3",    "h4",   "h5",     "h6",         "head", "header", "hr",
    "html",   "i",      "img",     "ins",     "kbd",   "li",   "mark",   "nav",        "ol",   "p",      "pre",
    "q",      "s",      "samp",    "section", "small", "span", "strike", "strong",     "sub",  "sup",    "table",
    "tbody",  "td",     "tfoot",   "th",      "thead", "tr",   "tt",     "u",          "ul",   "var",    "wbr",
};

// Elements whose start and end break the line: the block elements of HTML and XDXF's definition.
static const char* const BreakingElements[] = {
    "blockquote", "br", "dd", "def", "div", "dl", "dt",  "h1",    "h2", "h3", "h4",
    "h5",         "h6", "hr", "li",  "ol",  "p",  "pre", "table", "tr", "ul",
};

static bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_name_char(char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
}

template <size_t N>
static bool name_in(const char* const (&names)[N], std::string_view name) {
  if (name.size() > 10) return false;
  char lower[11];
  for (size_t i = 0; i < name.size(); ++i) lower[i] = static_cast<char>(name[i] | (name[i] <= 'Z' ? 0x20 : 0));
  std::string_view key(lower, name.size());
  for (const char* candidate : names) {
    if (key == candidate) return true;
  }
  return false;
}

struct Tag {
  size_t end = 0;  // the offset just past the tag; 0 when the text at the offset is no tag
  std::string_view name;
  bool closing = false;
};

// The tag that begins with the '<' at `at`: `<name ...>`, `</name>`, `<name/>`, a comment
// `<!-- -->`, or a declaration `<!...>` or `<?...>` (these two with an empty name).
static Tag read_tag(std::string_view text, size_t at) {
  Tag tag;
  size_t i = at + 1;
  if (text.compare(i, 3, "!--") == 0) {
    size_t close = text.find("-->", i + 3);
    if (close != std::string_view::npos) tag.end = close + 3;
    return tag;
  }
  if (i < text.size() && (text[i] == '!' || text[i] == '?')) {
    size_t close = text.find('>', i);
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
  size_t close = text.find('>', i);
  if (close == std::string_view::npos) return tag;
  tag.name = text.substr(name_start, i - name_start);
  tag.end = close + 1;
  return tag;
}

struct NamedEntity {
  const char* name;
  uint32_t code;
};

static const NamedEntity NamedEntities[] = {
    {"amp", '&'},     {"lt", '<'},       {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", ' '},    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"laquo", 0xAB},
    {"raquo", 0xBB},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D},
    {"middot", 0xB7}, {"deg", 0xB0},     {"copy", 0xA9},    {"shy", 0xAD},
};

// The entity names of U+00C0 to U+00FF.
static const char* const Latin1Letters[64] = {
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",
    "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave",
    "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",
    "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",
    "divide", "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Decodes the character entity that begins with the '&' at `at` into `out` and returns the
// offset past it; returns `at` when the text there is no entity this function knows.
static size_t decode_entity(std::string& out, std::string_view text, size_t at) {
  size_t semicolon = text.find(';', at + 1);
  if (semicolon == std::string_view::npos || semicolon - at > 10 || semicolon == at + 1) return at;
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
    append_utf8_code_point(out, code);
    return semicolon + 1;
  }
  for (const NamedEntity& entity : NamedEntities) {
    if (body == entity.name) {
      append_utf8_code_point(out, entity.code);
      return semicolon + 1;
    }
  }
  for (uint32_t code = 0xC0; code <= 0xFF; ++code) {
    if (body == Latin1Letters[code - 0xC0]) {
      append_utf8_code_point(out, code);
      return semicolon + 1;
    }
  }
  return at;
}

void append_without_markup(std::string& out, std::string_view text, Markup markup) {
  size_t i = 0;
  while (i < text.size()) {
    size_t special = i;
    while (special < text.size() && text[special] != '<' && text[special] != '&' &&
           !(markup == Markup::html && (text[special] == '\n' || text[special] == '\r'))) {
      ++special;
    }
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
      Tag tag = read_tag(text, i);
      bool remove = tag.end != 0 && (markup != Markup::html_elements || name_in(HtmlElements, tag.name));
      if (!remove) {
        out.push_back('<');
        ++i;
        continue;
      }
      if (name_in(BreakingElements, tag.name)) out.push_back('\n');
      i = tag.end;
    }
  }
}

bool uses_html(std::string_view text) {
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    Tag tag = read_tag(text, at);
    if (tag.end == 0 || !name_in(HtmlElements, tag.name)) continue;
    bool line_break = tag.name.size() == 2 && (tag.name[0] | 0x20) == 'b' && (tag.name[1] | 0x20) == 'r';
    if (tag.closing || line_break) return true;
  }
  return false;
}

}  // namespace dicimport
