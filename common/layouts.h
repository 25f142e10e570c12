// The five keyboard layouts (internal code to phone key) and the keypad help text of each.
#pragma once

#include <array>
#include <cstdint>

#include "common/cp1251_literal.h"

// Key of every internal-code byte: 2 to 9, or 0 for a character that is not typed. The run's
// current LayoutTable is a copy of one static table; decoding writes the keys of special codes
// into that copy as it allocates them.
using LayoutTable = std::array<uint8_t, 256>;

// Whether `key` is one a LayoutTable may hold: 2 to 9, or 0.
inline bool is_layout_key(uint8_t key) { return key != 1 && key <= 9; }

// Letters and digits stand for their ASCII codes, Cyrillic letters for their CP1251 codes.
struct KeyGroup {
  uint8_t key;
  const char* letters;  // UTF-8, small letters only; each letter's capital gets the same key
};

// Builds a table from key groups: a to z and а to я also give their capitals the key, digits
// stand alone. Every character not in a group (Ё and ё included) keeps key 0.
consteval LayoutTable make_layout(std::initializer_list<KeyGroup> groups, const LayoutTable& base = {}) {
  LayoutTable table = base;
  for (const KeyGroup& group : groups) {
    for (const char* p = group.letters; *p != 0;) {
      auto b = static_cast<uint8_t>(*p);
      uint8_t code = b;
      if (b >= 0x80) {
        unsigned code_point = ((b & 0x1Fu) << 6) | (static_cast<uint8_t>(p[1]) & 0x3Fu);
        if (code_point < 0x430 || code_point > 0x44F) throw "make_layout: small Cyrillic letters only";
        code = static_cast<uint8_t>(code_point - 0x350);
        p += 2;
      } else {
        p += 1;
      }
      table[code] = group.key;
      if ((code >= 'a' && code <= 'z') || code >= 224) table[code - 32] = group.key;
    }
  }
  return table;
}

// Layout e (latin keyboard layout).
inline constexpr LayoutTable LayoutTableE =
    make_layout({{2, "abc"}, {3, "def"}, {4, "ghi"}, {5, "jkl"}, {6, "mno"}, {7, "pqrs"}, {8, "tuv"}, {9, "wxyz"}});

// Layout 1 (numeric layout): layout e and the digits, 1 on key 2 and 0 on key 9.
inline constexpr LayoutTable LayoutTable1 =
    make_layout({{2, "12"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "90"}}, LayoutTableE);

// Layout s (russian keyboard layout, siemens and alcatel).
inline constexpr LayoutTable LayoutTableS = make_layout(
    {{2, "абвг"}, {3, "дежз"}, {4, "ийкл"}, {5, "мно"}, {6, "прс"}, {7, "туфх"}, {8, "цчшщъ"}, {9, "ыьэюя"}});

// Layout n (russian keyboard layout, nokia and ericsson).
inline constexpr LayoutTable LayoutTableN = make_layout(
    {{2, "абвг"}, {3, "дежз"}, {4, "ийкл"}, {5, "мноп"}, {6, "рсту"}, {7, "фхцч"}, {8, "шщъы"}, {9, "ьэюя"}});

// Layout t (russian keyboard layout, translit).
inline constexpr LayoutTable LayoutTableT = make_layout(
    {{2, "абц"}, {3, "дефэ"}, {4, "гихч"}, {5, "жйкл"}, {6, "мно"}, {7, "прс"}, {8, "втую"}, {9, "зшщъыья"}});

// Keypad help texts, appended undecoded to the help text: one blank for layouts e and 1, the
// small letters of keys 2 to 9 for the russian layouts.
inline constexpr auto LayoutHelpTextBlank = cp1251(" ");
inline constexpr auto LayoutHelpTextS =
    cp1251("\n\nРаскладка\nклавиатуры:\n       абвг дежз\nийкл мно прс\nтуфх цчшщъ ыьэюя\n");
inline constexpr auto LayoutHelpTextN =
    cp1251("\n\nРаскладка\nклавиатуры:\n       абвг дежз\nийкл мноп рсту\nфхцч шщъы ьэюя\n");
inline constexpr auto LayoutHelpTextT =
    cp1251("\n\nРаскладка\nклавиатуры:\n       абц дефэ\nгхич йклж мно\nпрс тувю шщызьъя\n");
