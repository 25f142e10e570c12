// LatinFoldTable and LatinKeyTable: how accented Latin letters U+00C0 to U+017F are stored and typed.
#pragma once

#include <cstdint>

// Code point used in place of each code point U+0100 to U+017F (itself, a letter of U+00C0 to
// U+00FF, another letter of U+0100 to U+017F, an ASCII letter, or "?"). Applied once.
// 128 entries and a terminating zero.
extern const char16_t LatinFoldTable[129];

// Key of each code point U+00C0 to U+017F, the same in every layout, as the digit characters
// '0' to '9'. 192 entries and a terminating zero.
extern const char LatinKeyTable[193];

// The code point that stands for `code_point` (U+00C0 to U+017F) after folding.
inline uint32_t fold_latin(uint32_t code_point) {
  return code_point >= 0x100 ? LatinFoldTable[code_point - 0x100] : code_point;
}

// The key of `code_point` (U+00C0 to U+017F), 0 to 9.
inline uint8_t latin_key(uint32_t code_point) { return static_cast<uint8_t>(LatinKeyTable[code_point - 0xC0] - '0'); }
