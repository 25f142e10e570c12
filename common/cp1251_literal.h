// Compile-time conversion of UTF-8 source literals (ASCII and Cyrillic А to я) into the internal
// code, where the Cyrillic letters stand at their CP1251 byte values 192 to 255.
#pragma once

#include <cstddef>
#include <cstdint>

// A text in the internal code with its length; not NUL-terminated unless the text says so.
struct ByteText {
  const uint8_t* bytes;
  size_t length;
};

template <size_t N>
struct Cp1251Literal {
  uint8_t bytes[N]{};
  size_t length = 0;
  constexpr ByteText text() const { return {bytes, length}; }
};

// Only ASCII and the 64 letters А to я (U+0410 to U+044F) are accepted; anything else does not
// compile, so a table can never hold a wrongly converted letter.
template <size_t N>
consteval Cp1251Literal<N> cp1251(const char (&utf8)[N]) {
  Cp1251Literal<N> out;
  for (size_t i = 0; i + 1 < N;) {
    auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out.bytes[out.length++] = b;
      i += 1;
      continue;
    }
    if ((b & 0xE0) != 0xC0 || i + 2 >= N) throw "cp1251: only ASCII and Cyrillic letters";
    unsigned code_point = ((b & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
    if (code_point < 0x410 || code_point > 0x44F) throw "cp1251: only ASCII and Cyrillic letters";
    out.bytes[out.length++] = static_cast<uint8_t>(code_point - 0x350);
    i += 2;
  }
  return out;
}
