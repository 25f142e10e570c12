// Names of characters and scripts for dicfit's report, from Unicode's data as ICU holds it: a
// character as "α U+03B1 GREEK SMALL LETTER ALPHA", and the group the report sorts it into (its
// script, with the letters the format treats apart: Latin and Russian letters, digits, Cyrillic
// letters outside Russian).
#include "dicfit/unicode_names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>

#include <cstdio>

#include "common/utf8.h"

namespace dicfit {

// Unicode's script of `code_point` (unknown when ICU cannot tell).
static UScriptCode script_of(uint32_t code_point) {
  // On failure ICU's status is set and the script falls back to USCRIPT_UNKNOWN, so callers never
  // see an error code.
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(static_cast<UChar32>(code_point), &status);
  return U_FAILURE(status) ? USCRIPT_UNKNOWN : script;
}

ScriptGroup script_group(uint32_t code_point) {
  auto c = static_cast<UChar32>(code_point);
  if (code_point < 0x80) {
    // Setting bit 0x20 folds ASCII capitals onto small letters ('A' 0x41 becomes 'a' 0x61), so one
    // range test covers both cases; other ASCII characters not caught here or by the next test
    // become USCRIPT_COMMON.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return LatinLetters;
    if (c >= '0' && c <= '9') return Digits;
    return USCRIPT_COMMON;
  }
  // U+0410 to U+044F is А to я, and U+0451 is ё; these are tested before any ICU lookup.
  if ((code_point >= 0x410 && code_point <= 0x44F) || code_point == 0x451) return RussianLetters;
  // Ё has to be caught here, ahead of the Cyrillic test below, or it would fall into
  // CyrillicOutsideRussian.
  if (code_point == 0x401) return CapitalYo;
  UScriptCode script = script_of(code_point);
  if (script == USCRIPT_CYRILLIC) return CyrillicOutsideRussian;
  // ICU script codes are 0 and up, so they never clash with the negative groups.
  return script;
}

std::string script_group_name(ScriptGroup group) {
  switch (group) {
    case LatinLetters:
      return "Latin letters";
    case RussianLetters:
      return "Russian letters";
    case Digits:
      return "digits";
    case CyrillicOutsideRussian:
      return "Cyrillic letters outside Russian";
    case CapitalYo:
      return "Cyrillic capital Yo";
    case USCRIPT_LATIN:
      return "Latin letters the format does not store";
    case USCRIPT_COMMON:
      return "signs and punctuation";
    case USCRIPT_INHERITED:
      return "combining marks";
    case USCRIPT_UNKNOWN:
      return "unassigned and private-use code points";
    default:
      // Every other group, including the remaining ICU scripts, takes ICU's script name below.
      break;
  }
  const char* name = uscript_getName(static_cast<UScriptCode>(group));
  return name != nullptr ? name : "unknown script";
}

bool is_unstored_script(ScriptGroup group) {
  // The other negative groups (Latin, Russian letters, digits) count as stored; USCRIPT_INHERITED
  // passes the test, so combining marks count as unstored.
  return group == CyrillicOutsideRussian || group == CapitalYo ||
         (group >= 0 && group != USCRIPT_LATIN && group != USCRIPT_COMMON && group != USCRIPT_UNKNOWN);
}

bool is_signs(ScriptGroup group) { return group == USCRIPT_COMMON; }

bool has_latin_spelling(ScriptGroup group) { return is_unstored_script(group) || group == USCRIPT_LATIN; }

bool is_letter_or_mark(uint32_t code_point) {
  return (U_GET_GC_MASK(static_cast<UChar32>(code_point)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool is_composed_form(uint32_t code_point) {
  // Only UNORM_YES counts: a MAYBE character may still compose with the one before it.
  return u_getIntPropertyValue(static_cast<UChar32>(code_point), UCHAR_NFC_QUICK_CHECK) == UNORM_YES;
}

bool is_kana(uint32_t code_point) {
  UScriptCode script = script_of(code_point);
  return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
}

bool is_han(uint32_t code_point) { return script_of(code_point) == USCRIPT_HAN; }

std::string shown_character(uint32_t code_point) {
  auto c = static_cast<UChar32>(code_point);
  std::string shown;
  if ((U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) {
    // A combining mark is drawn on U+25CC so that it has a base to sit on.
    append_utf8_code_point(shown, 0x25CC);  // dotted circle
  } else if (c != ' ' && !u_isgraph(c)) {
    return "-";
  }
  append_utf8_code_point(shown, code_point);
  return shown;
}

std::string code_point_text(uint32_t code_point) {
  char text[16];
  // "%04X" pads to at least four digits, so 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600".
  std::snprintf(text, sizeof text, "U+%04X", code_point);
  return text;
}

std::string code_point_and_name(uint32_t code_point) {
  char name[128];
  UErrorCode status = U_ZERO_ERROR;
  u_charName(static_cast<UChar32>(code_point), U_EXTENDED_CHAR_NAME, name, sizeof name, &status);
  // On failure the name is empty, so the result is the code followed by a lone space.
  if (U_FAILURE(status)) name[0] = 0;
  return code_point_text(code_point) + " " + name;
}

}  // namespace dicfit
