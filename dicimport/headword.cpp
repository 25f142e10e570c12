// The headword as a dictd definition spells it: the start of the definition's first line that
// matches the index headword, compared in Unicode terms.
#include "dicimport/headword.h"

#include <unicode/uchar.h>

#include <cstdint>

#include "dicimport/text.h"

namespace dicimport {

static bool is_blank_or_punctuation(UChar32 c) { return u_isUWhiteSpace(c) || u_ispunct(c); }

// Punctuation that separates what follows from a word rather than ending the word itself.
static bool is_separating_punctuation(UChar32 c) {
  switch (c) {
    case ',':
    case ';':
    case ':':
    case 0x060C:  // Arabic comma
    case 0x061B:  // Arabic semicolon
    case 0x0387:  // Greek ano teleia
    case 0x3001:  // ideographic comma
    case 0xFF0C:  // fullwidth comma
    case 0xFF1A:  // fullwidth colon
    case 0xFF1B:  // fullwidth semicolon
      return true;
    default:
      return false;
  }
}

// Whether the text at `i` is a blank or the line's end.
static bool ends_word(std::string_view line, size_t i) {
  size_t next;
  return i >= line.size() || u_isUWhiteSpace(code_point_at(line, i, next));
}

static bool is_symbol(UChar32 c) {
  int8_t type = u_charType(c);
  return type == U_MATH_SYMBOL || type == U_CURRENCY_SYMBOL || type == U_MODIFIER_SYMBOL || type == U_OTHER_SYMBOL;
}

size_t spelled_headword_length(std::string_view line, std::string_view headword) {
  if (headword.empty() || line.size() > INT32_MAX || headword.size() > INT32_MAX) return 0;
  size_t in_line = 0;
  size_t in_word = 0;
  while (in_word < headword.size()) {
    if (in_line >= line.size()) return 0;
    size_t line_next, word_next;
    UChar32 c = code_point_at(line, in_line, line_next);
    UChar32 w = code_point_at(headword, in_word, word_next);
    if (u_foldCase(c, U_FOLD_CASE_DEFAULT) == u_foldCase(w, U_FOLD_CASE_DEFAULT)) {
      in_word = word_next;
    } else if (!is_blank_or_punctuation(c) || (is_separating_punctuation(c) && ends_word(line, line_next))) {
      return 0;  // another word, or a comma that lists another spelling before this one
    }
    in_line = line_next;
  }
  while (!ends_word(line, in_line)) {
    size_t next;
    UChar32 c = code_point_at(line, in_line, next);
    if (!(u_ispunct(c) || is_symbol(c)) || is_separating_punctuation(c)) return 0;
    in_line = next;
  }
  return in_line;
}

}  // namespace dicimport
