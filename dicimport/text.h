// Text as the output holds it: valid UTF-8 (a byte that is not, read as its Windows-1252
// character) in the composed normal form (NFC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dicimport {

// The line of `text` that begins at `position`, without its line feed or a carriage return before
// it; `position` moves to the start of the next line.
std::string_view next_line(std::string_view text, size_t& position);

// The code point at offset `i` of `text` (negative for a byte that is not UTF-8); `next` is the
// offset past it.
int32_t code_point_at(std::string_view text, size_t i, size_t& next);

// The character that Windows-1252 gives `byte` (0x80 to 0xFF); U+FFFD for the five bytes it leaves
// undefined.
uint32_t windows_1252_character(unsigned char byte);

// Appends `text` to `out`, each byte that does not begin a well-formed UTF-8 sequence read as its
// Windows-1252 character, and returns the count of such bytes.
size_t append_as_utf8(std::string& out, std::string_view text);

// Makes `text` (valid UTF-8) composed (NFC), as a decomposed accent ("e" and U+0301) would
// otherwise reach the converters as two characters; `scratch` is working space.
void make_nfc(std::string& text, std::string& scratch);

}  // namespace dicimport
