// Text as the output holds it: valid UTF-8 (a byte that is not, read as its Windows-1252
// character) in the composed normal form (NFC).
#include "dicimport/text.h"

#include <unicode/utf8.h>

#include "common/composed_text.h"
#include "common/utf8.h"
#include "dicimport/problem.h"

namespace dicimport {

std::string_view next_line(std::string_view text, size_t& position) {
  size_t end = text.find('\n', position);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(position, end - position);
  position = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

int32_t code_point_at(std::string_view text, size_t i, size_t& next) {
  int32_t at = static_cast<int32_t>(i);
  UChar32 c;
  U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
  next = static_cast<size_t>(at);
  return c;
}

// The characters of the bytes 0x80 to 0x9F; the rest of 0xA0 to 0xFF are U+00A0 to U+00FF.
static const uint16_t Windows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

uint32_t windows_1252_character(unsigned char byte) { return byte < 0xA0 ? Windows1252High[byte - 0x80] : byte; }

size_t append_as_utf8(std::string& out, std::string_view text) {
  size_t replaced = 0;
  while (!text.empty()) {
    size_t bad = find_invalid_utf8(text);
    if (bad == std::string_view::npos) bad = text.size();
    out.append(text.data(), bad);
    if (bad == text.size()) break;
    append_utf8_code_point(out, windows_1252_character(static_cast<unsigned char>(text[bad])));
    ++replaced;
    text.remove_prefix(bad + 1);
  }
  return replaced;
}

void make_nfc(std::string& text, std::string& scratch) {
  if (const char* error = compose_nfc(text, scratch)) {
    fail("cannot compose a text with Unicode's normalization data: %s; check the ICU installation", error);
  }
}

}  // namespace dicimport
