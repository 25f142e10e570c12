// Names of characters and scripts for dicfit's report, from Unicode's data as ICU holds it: a
// character as "α U+03B1 GREEK SMALL LETTER ALPHA", and the group the report sorts it into (its
// script, with the letters the format treats apart: Latin and Russian letters, digits, Cyrillic
// letters outside Russian).
#pragma once

#include <cstdint>
#include <string>

namespace dicfit {

// A Unicode script (ICU's script code, 0 and up) or one of the groups below.
using ScriptGroup = int32_t;
inline constexpr ScriptGroup LatinLetters = -1;            // a to z, A to Z
inline constexpr ScriptGroup RussianLetters = -2;          // А to я and ё
inline constexpr ScriptGroup Digits = -3;                  // 0 to 9
inline constexpr ScriptGroup CyrillicOutsideRussian = -4;  // і ї є ґ ў ј љ њ ...
inline constexpr ScriptGroup CapitalYo = -5;               // Ё: the format stores ё but not Ё

// The group of `code_point`.
ScriptGroup script_group(uint32_t code_point);

// The group as the report names it ("Greek", "Cyrillic letters outside Russian", "combining marks").
std::string script_group_name(ScriptGroup group);

// Whether `group` holds letters that the format stores as "?", so that the phone would lose them:
// those of other scripts (Greek, Han, combining marks, Cyrillic outside Russian ...) and Ё; false
// for the letters, signs and punctuation of Latin text, which the report lists without calling
// them lost.
bool is_unstored_script(ScriptGroup group);

// Whether `group` is that of signs and punctuation (the characters common to all scripts).
bool is_signs(ScriptGroup group);

// Whether --transliterate spells the letters of `group`: those of unstored scripts, and Latin
// letters the format does not store (ǎ, ơ).
bool has_latin_spelling(ScriptGroup group);

// Whether `code_point` is a letter or a combining mark.
bool is_letter_or_mark(uint32_t code_point);

// Whether `code_point` is in the composed form and stays so whatever follows it (so that composing
// a text changes nothing at it).
bool is_composed_form(uint32_t code_point);

// Whether `code_point` is a letter of Unicode's Hiragana or Katakana.
bool is_kana(uint32_t code_point);

// Whether `code_point` is a Han character (kanji).
bool is_han(uint32_t code_point);

// The character as the report shows it: itself, a combining mark on a dotted circle, "-" for one
// that shows nothing (a control or format character, a space other than the blank).
std::string shown_character(uint32_t code_point);

// "U+03B1"
std::string code_point_text(uint32_t code_point);

// "U+03B1 GREEK SMALL LETTER ALPHA"
std::string code_point_and_name(uint32_t code_point);

}  // namespace dicfit
