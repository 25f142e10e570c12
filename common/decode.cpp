// Input decoding: CP1251 and UTF-8 texts into the internal code, with per-run special codes.
#include "common/decode.h"

#include <cstring>

#include "common/latin_tables.h"
#include "common/message.h"

static constexpr uint32_t CyrillicA = 0x410;   // А
static constexpr uint32_t CyrillicYa = 0x44F;  // я
static constexpr uint32_t CyrillicYo = 0x451;  // ё
static constexpr uint16_t YoDisplay = 0xEB;    // ё is shown as ë
static constexpr uint8_t YoKey = 3;

static uint8_t allocate_special_code(SpecialCharacters& specials, uint16_t display, uint8_t key) {
  if (specials.count == specials.limit) fatal("Fatal: too many special characters\n");
  uint8_t code = specials.next_code();
  specials.display[specials.count] = display;
  (*specials.layout)[code] = key;
  specials.count += 1;
  return code;
}

// A planning run goes on past the limit of special codes.
static bool past_the_limit(const SpecialCharacters& specials) {
  return specials.planning && specials.count == specials.limit;
}

static uint8_t unknown_character(SpecialCharacters& specials) {
  specials.unknown_characters += 1;
  return '?';
}

uint8_t map_code_point(SpecialCharacters& specials, uint32_t code_point) {
  if (code_point >= 32 && code_point <= 127 && specials.two_byte_ascii) return static_cast<uint8_t>(code_point);
  if (code_point >= CyrillicA && code_point <= CyrillicYa) return static_cast<uint8_t>(code_point - 848);
  if (code_point == CyrillicYo) {
    if (specials.planning) specials.met.push_back(CyrillicYo);
    if (specials.yo_code == 0) {
      if (past_the_limit(specials)) return '?';
      specials.yo_code = allocate_special_code(specials, YoDisplay, YoKey);
    }
    return specials.yo_code;
  }
  if (code_point < 0xC0 || code_point > 0x17F) return unknown_character(specials);

  uint32_t folded = fold_latin(code_point);
  if (folded < 0x80) return static_cast<uint8_t>(folded);
  if (specials.planning) specials.met.push_back(folded);
  uint8_t& code = specials.code_map[folded - 0xC0];
  if (code == 0) {
    if (past_the_limit(specials)) return '?';
    code = allocate_special_code(specials, static_cast<uint16_t>(folded), latin_key(folded));
  }
  return code;
}

// The continuation bytes (binary 10xxxxxx) that follow the lead byte at `lead`, at most `needed`.
static size_t continuation_bytes(const uint8_t* lead, size_t needed) {
  size_t taken = 0;
  while (taken < needed && (lead[1 + taken] & 0xC0) == 0x80) taken += 1;
  return taken;
}

DecodedText decode_utf8(SpecialCharacters& specials, const uint8_t* source, uint8_t* destination) {
  size_t in = 0;
  size_t out = 0;
  size_t multibyte_end = 0;
  for (;;) {
    // A run of ASCII bytes, most of a text, is copied without the tests below.
    for (uint8_t a = source[in]; a != 0 && a < 0x80; a = source[in]) {
      destination[out++] = a;
      in += 1;
    }
    uint8_t b = source[in];
    if (b == 0) break;
    if (b >= 0xC0 && b <= 0xEF) {
      size_t needed = b <= 0xDF ? 1 : 2;  // continuation bytes of a two- or three-byte sequence
      size_t taken = continuation_bytes(source + in, needed);
      if (taken < needed) {
        // Cut short by the end of the text: nothing is written for the sequence. Cut short by
        // another byte: the lead and its continuation bytes give one "?", and that byte is
        // decoded in its own right.
        if (source[in + 1 + taken] == 0) break;
        destination[out++] = unknown_character(specials);
      } else if (needed == 1) {
        uint32_t code_point = ((b & 0x1Fu) << 6) | (source[in + 1] & 0x3Fu);
        if (code_point >= CyrillicA && code_point <= CyrillicYa) {
          destination[out++] = static_cast<uint8_t>(code_point - 848);  // the other common case, without a call
        } else {
          destination[out++] = map_code_point(specials, code_point);
        }
      } else {
        uint8_t c = source[in + 1];
        uint8_t d = source[in + 2];
        bool dash = b == 0xE2 && c == 0x80 && d >= 0x90 && d <= 0x95;  // U+2010 to U+2015
        destination[out++] = dash ? '-' : unknown_character(specials);
      }
      in += 1 + taken;
      multibyte_end = out;
    } else {
      // A continuation byte standing alone, or the lead of a four-byte sequence: each byte of
      // such a sequence is one counted "?".
      destination[out++] = unknown_character(specials);
      in += 1;
    }
  }
  destination[out] = 0;
  return {out, multibyte_end};
}

DecodedText decode_text(SpecialCharacters& specials, const uint8_t* source, uint8_t* destination, EncodingMode mode) {
  if (mode == EncodingMode::utf8) return decode_utf8(specials, source, destination);
  size_t length = std::strlen(reinterpret_cast<const char*>(source));
  std::memcpy(destination, source, length + 1);
  return {length, 0};
}

void print_load_report(int64_t words_loaded, int64_t lines_discarded, const SpecialCharacters& specials) {
  emit_message("%lld words loaded, %lld lines discarded\n", static_cast<long long>(words_loaded),
               static_cast<long long>(lines_discarded));
  if (specials.count > 0) emit_message("%i special characters found\n", specials.count);
  if (specials.unknown_characters > 0) {
    emit_message("%lld unknown characters found\n", static_cast<long long>(specials.unknown_characters));
  }
}

bool starts_with_bom(const uint8_t* bytes, size_t length) {
  return length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}
