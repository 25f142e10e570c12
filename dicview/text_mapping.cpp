// Turning texts in the internal code back into UTF-8, through the code points each byte displays.
#include "dicview/text_mapping.h"

#include "common/chunk_format.h"
#include "common/decode.h"
#include "common/legacy_format.h"
#include "common/utf8.h"

namespace dicview {

// CP1251 characters of the bytes 128 to 191 (0x98 is undefined in CP1251).
static const uint16_t Cp1251Upper[FirstCyrillicCode - FirstCp1251UpperCode] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

static constexpr uint32_t CyrillicA = 0x410;  // А, shown by byte FirstCyrillicCode; я by byte 255

// ASCII and the control bytes as themselves, Cyrillic letters А to я at 192 to 255.
static TextMapping common_mapping() {
  TextMapping mapping{};
  mapping.code_points[0] = ReplacementCharacter;
  for (uint32_t c = 1; c < FirstCp1251UpperCode; ++c) mapping.code_points[c] = c;
  for (uint32_t c = FirstCyrillicCode; c < 256; ++c) mapping.code_points[c] = CyrillicA + (c - FirstCyrillicCode);
  return mapping;
}

TextMapping chunk_text_mapping(const uint16_t display[DisplayTableEntries]) {
  TextMapping mapping = common_mapping();
  for (int c = FirstSpecialCode; c < DisplayTableEntries; ++c) {
    if (display[c] != 0) mapping.code_points[c] = display[c];
  }
  for (int c = FirstCp1251UpperCode; c < FirstCyrillicCode; ++c) {
    mapping.code_points[c] = Cp1251Upper[c - FirstCp1251UpperCode];
  }
  return mapping;
}

TextMapping legacy_text_mapping(const uint16_t* specials, int special_count) {
  TextMapping mapping = common_mapping();
  for (int k = 0; k < MaxLegacySpecials; ++k) {
    mapping.code_points[FirstLegacySpecialCode + k] =
        k < special_count && specials[k] != 0 ? specials[k] : ReplacementCharacter;
  }
  return mapping;
}

void append_code_point(std::string& out, uint32_t code_point) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0xFFFF) code_point = ReplacementCharacter;
  append_utf8_code_point(out, code_point);
}

void append_utf8(std::string& out, const uint8_t* text, size_t length, const TextMapping& mapping) {
  for (size_t i = 0; i < length; ++i) append_code_point(out, mapping.code_points[text[i]]);
}

std::string utf8_text(const uint8_t* text, size_t length, const TextMapping& mapping) {
  std::string out;
  append_utf8(out, text, length, mapping);
  return out;
}

void append_entry_line(std::string& out, const uint8_t* word, size_t word_length, const uint8_t* translation,
                       size_t translation_length, const TextMapping& mapping) {
  append_utf8(out, word, word_length, mapping);
  out += '#';
  append_utf8(out, translation, translation_length, mapping);
  out += '\n';
}

// Length of the multi-byte sequence at `p` (at most `left` bytes) that an undecoded text is taken
// to hold: 2 to 4 when a lead byte is followed by its continuation bytes, else 0. Lenient, unlike
// the check of well-formed UTF-8: a description is shown as it was typed.
static size_t lead_and_continuation_length(const uint8_t* p, size_t left) {
  size_t length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 0;
  if (length == 0 || p[0] > 0xF4 || length > left) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return length;
}

void append_undecoded_text(std::string& out, const uint8_t* text, size_t length, const TextMapping& mapping) {
  for (size_t i = 0; i < length;) {
    size_t sequence = lead_and_continuation_length(text + i, length - i);
    if (sequence != 0) {
      out.append(reinterpret_cast<const char*>(text + i), sequence);
      i += sequence;
    } else {
      append_code_point(out, mapping.code_points[text[i]]);
      i += 1;
    }
  }
}

std::string undecoded_text(const uint8_t* text, size_t length, const TextMapping& mapping) {
  std::string out;
  append_undecoded_text(out, text, length, mapping);
  return out;
}

}  // namespace dicview
