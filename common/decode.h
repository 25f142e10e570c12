// Input decoding: CP1251 and UTF-8 texts into the internal code, with per-run special codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/layouts.h"
#include "common/legacy_format.h"

enum class EncodingMode { cp1251, utf8 };

// The internal code's Cyrillic letters А to я stand at bytes 192 to 255, their CP1251 positions;
// in CP1251 mode the bytes from 128 below them are the CP1251 characters there.
inline constexpr int FirstCp1251UpperCode = 128;
inline constexpr int FirstCyrillicCode = 192;

// The special characters of one run: code points outside ASCII and the Russian alphabet that
// receive a code of their own, first come first served. `convert` hands out codes 1 to 31,
// `dicpack` codes 128 to 191; everything else about them is the same in both converters. Each
// program's settings come from `convert_special_characters` or `dicpack_special_characters`.
struct SpecialCharacters {
  // Settings, fixed for the run.
  uint8_t first_code = FirstSpecialCode;  // code of the first special character
  int limit = MaxSpecialCodes;            // codes that may exist; one more is fatal
  bool two_byte_ascii = true;             // two-byte sequences for U+0020 to U+007F give that ASCII byte
  LayoutTable* layout = nullptr;          // current LayoutTable: receives the key of every new code
  // A planning run (dicfit) notes in `met` every special character it decodes, and decodes one
  // past the limit to "?" (not counted) instead of ending the run.
  bool planning = false;

  // State, which only grows during the run.
  int count = 0;                   // codes allocated so far
  uint8_t yo_code = 0;             // special code of ё, 0 while none
  int64_t unknown_characters = 0;  // characters decoded to "?" and counted; a huge input must not overflow it
  uint8_t code_map[192] = {};      // SpecialCodeMap: code for U+00C0 + i, 0 while none
  uint16_t display[64] = {};       // code point shown by code first_code + k
  std::vector<uint32_t> met;       // planning: code points decoded to special codes (ё as U+0451), in order

  uint8_t next_code() const { return static_cast<uint8_t>(first_code + count); }
};

// The special characters of a convert run, with no code yet, giving their keys to `layout`.
inline SpecialCharacters convert_special_characters(LayoutTable* layout) {
  SpecialCharacters specials;
  specials.layout = layout;
  return specials;
}

// The special characters of a dicpack run: codes 128 to 191, and two-byte sequences below U+00C0
// are unknown characters.
inline SpecialCharacters dicpack_special_characters(LayoutTable* layout) {
  SpecialCharacters specials;
  specials.first_code = FirstLegacySpecialCode;
  specials.limit = MaxLegacySpecials;
  specials.two_byte_ascii = false;
  specials.layout = layout;
  return specials;
}

// What `decode_utf8` and `decode_text` produced.
struct DecodedText {
  size_t length;         // bytes written, without the terminator
  size_t multibyte_end;  // end of the last byte produced from a multi-byte sequence, 0 if none
};

// Internal-code byte for a code point from a two-byte UTF-8 sequence (0 to 2047). May allocate a
// special code; ends the run with "Fatal: too many special characters\n" past the limit.
uint8_t map_code_point(SpecialCharacters& specials, uint32_t code_point);

// Decodes the NUL-terminated UTF-8 `source` into `destination` (another buffer, at least as large
// as the source) and terminates it. Malformed input becomes "?" and is counted: a lead byte whose
// continuation bytes are cut short by another byte gives one "?", and that byte is decoded in its
// own right; a sequence cut off by the terminator yields nothing.
DecodedText decode_utf8(SpecialCharacters& specials, const uint8_t* source, uint8_t* destination);

// `decode_utf8` in UTF-8 mode; in CP1251 mode a plain copy that counts and allocates nothing.
DecodedText decode_text(SpecialCharacters& specials, const uint8_t* source, uint8_t* destination, EncodingMode mode);

// The load report both converters print after loading: words loaded and lines discarded, then the
// special and the unknown characters, each only when there are any.
void print_load_report(int64_t words_loaded, int64_t lines_discarded, const SpecialCharacters& specials);

// True when `bytes` (of `length` bytes) begin with the UTF-8 byte order mark EF BB BF.
bool starts_with_bom(const uint8_t* bytes, size_t length);
