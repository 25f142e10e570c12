// UTF-8 for the programs that read or write text for people: the bytes of one code point, and the
// code point of a well-formed sequence (or that a text's bytes are not well-formed UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Appends the UTF-8 bytes of `code_point` (below U+110000) to `out`.
inline void append_utf8_code_point(std::string& out, uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Length (1 to 4) of the well-formed UTF-8 sequence that the `size` bytes at `bytes` begin with,
// its code point going to `code_point`; 0 when they begin with none: a stray continuation byte, a
// sequence cut short or written longer than needed, a surrogate or a code point past U+10FFFF.
// `size` is at least 1.
inline size_t read_utf8_sequence(const uint8_t* bytes, size_t size, uint32_t& code_point) {
  uint8_t lead = bytes[0];
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  size_t length;
  uint32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000;
  } else {
    return 0;
  }
  if (size < length) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (bytes[k] & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  code_point = code;
  return length;
}

// The length of the well-formed UTF-8 sequence at `bytes`, as `read_utf8_sequence` finds it.
inline size_t utf8_sequence_length(const uint8_t* bytes, size_t size) {
  uint32_t code_point;
  return read_utf8_sequence(bytes, size, code_point);
}

// Whether the 8 bytes at `bytes` are all ASCII: texts skip such blocks a word at a time.
inline bool ascii_block(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// The offset of the first byte of `text` that does not belong to a well-formed UTF-8 sequence, or
// std::string_view::npos when every byte does.
inline size_t find_invalid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    if (i + 8 <= text.size() && ascii_block(text.data() + i)) {
      i += 8;
      continue;
    }
    size_t length = utf8_sequence_length(bytes + i, text.size() - i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}
