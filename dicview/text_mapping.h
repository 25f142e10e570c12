// Turning texts in the internal code back into UTF-8, through the code points each byte displays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/chunk_format.h"

namespace dicview {

// The code point that each internal-code byte displays. The Cyrillic letters and ASCII are the
// same in every dictionary; where special codes sit and what they show is each dictionary's own.
struct TextMapping {
  uint32_t code_points[256];
};

// Shown for a byte that stands for no character (an unallocated special code, the one byte that
// CP1251 leaves undefined, a zero byte).
inline constexpr uint32_t ReplacementCharacter = 0xFFFD;

// Mapping of a convert dictionary: special codes 1 to 31 through the display table of the index
// chunk (`display[c]`, 0 for a code that is not allocated, which then stands for the control byte
// itself), bytes 128 to 191 as CP1251 characters.
TextMapping chunk_text_mapping(const uint16_t display[DisplayTableEntries]);

// Mapping of a dicpack dictionary: special code 128 + k shows `specials[k]` for k below
// `special_count`; bytes 1 to 127 are ASCII.
TextMapping legacy_text_mapping(const uint16_t* specials, int special_count);

// Appends the UTF-8 form of `length` internal-code bytes; utf8_text returns it.
void append_utf8(std::string& out, const uint8_t* text, size_t length, const TextMapping& mapping);
std::string utf8_text(const uint8_t* text, size_t length, const TextMapping& mapping);

// Appends an entry as dump and find print it, its word and translation in the internal code:
// "word#translation" and a line feed, in UTF-8.
void append_entry_line(std::string& out, const uint8_t* word, size_t word_length, const uint8_t* translation,
                       size_t translation_length, const TextMapping& mapping);

// Appends a text that was stored undecoded beside texts in the internal code (a description as it
// was typed): a lead byte followed by its continuation bytes is taken as UTF-8 as it stands, every
// other byte through the mapping. undecoded_text returns it.
void append_undecoded_text(std::string& out, const uint8_t* text, size_t length, const TextMapping& mapping);
std::string undecoded_text(const uint8_t* text, size_t length, const TextMapping& mapping);

// Appends one code point as UTF-8.
void append_code_point(std::string& out, uint32_t code_point);

}  // namespace dicview
