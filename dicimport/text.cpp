// Text as the output holds it: valid UTF-8, words compared without regard to case, and
// translations on one line.
#include "dicimport/text.h"

#include <cstdint>

#include "common/utf8.h"

namespace dicimport {

std::string_view next_line(std::string_view text, size_t& position) {
  size_t end = text.find('\n', position);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(position, end - position);
  position = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

size_t find_invalid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8_sequence_length(bytes + i, text.size() - i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

void require_utf8(std::string_view text, const Place& place, const char* what) {
  size_t bad = find_invalid_utf8(text);
  if (bad == std::string_view::npos) return;
  fail_at(place,
          "the %s is not valid UTF-8 (byte %zu is 0x%02X); convert the source to UTF-8, for example with "
          "iconv, and import it again",
          what, bad + 1, static_cast<unsigned>(static_cast<unsigned char>(text[bad])));
}

// The code point that starts at `i` of valid UTF-8; `i` moves past it.
static uint32_t next_code_point(std::string_view text, size_t& i) {
  auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length && i < text.size(); ++k) code = (code << 6) | (text[i++] & 0x3F);
  return code;
}

// The small letter of a capital in the Latin, Greek and Cyrillic blocks; other characters as they are.
static uint32_t small_letter(uint32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) return c | 1;
  if (c >= 0x1E00 && c <= 0x1E95) return c | 1;
  if (c >= 0x1EA0 && c <= 0x1EFF) return c | 1;
  return c;
}

static bool is_ascii_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

size_t headword_prefix_length(std::string_view line, std::string_view headword) {
  size_t in_line = 0;
  size_t in_word = 0;
  while (in_word < headword.size()) {
    if (in_line >= line.size()) return 0;
    if (small_letter(next_code_point(line, in_line)) != small_letter(next_code_point(headword, in_word))) return 0;
  }
  if (in_line < line.size() && is_ascii_letter_or_digit(line[in_line])) return 0;
  return in_line;
}

// Bytes that are copied as they are: everything but blanks, line ends, controls and the lead byte
// of the C1 controls (U+0080 to U+009F are C2 80 to C2 9F).
static bool is_plain_byte(unsigned char c) { return c > ' ' && c != 0x7F && c != 0xC2; }

void append_one_line(std::string& out, std::string_view text, std::string_view separator) {
  bool have_text = false;      // something of `text` has been written
  bool blank_pending = false;  // a blank after the last text of this line
  bool break_pending = false;  // a line end after the last text
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') {
      break_pending = have_text;
      blank_pending = false;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t') {
      blank_pending = have_text && !break_pending;
      ++i;
      continue;
    }
    if (c < ' ' || c == 0x7F) {
      ++i;
      continue;
    }
    size_t start = i;
    if (c == 0xC2) {
      if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        i += 2;  // a C1 control character
        continue;
      }
      i += 2;
    }
    while (i < text.size() && is_plain_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (break_pending) {
      out.append(separator);
    } else if (blank_pending) {
      out.push_back(' ');
    }
    break_pending = blank_pending = false;
    have_text = true;
    out.append(text.data() + start, i - start);
  }
}

}  // namespace dicimport
