// Test support shared by the tests and the fuzz targets: byte strings written as numbers, the lines
// of a text, and little-endian numbers in a file's bytes.
#include "tests/support/byte_text.h"

#include <algorithm>
#include <stdexcept>

#include "common/little_endian.h"

// Each value becomes one char in order, so {72, 0, 105} gives a three-byte string whose middle
// byte is a NUL, which std::string keeps.
std::string bytes_of(const std::vector<int>& values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

// A final line feed adds no empty line: for "a\nb\n" start reaches 4, the size, and the loop stops
// with {"a", "b"}; "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines = split_lines(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Throws std::out_of_range unless all `width` bytes from `offset` lie inside `bytes`; e.g. offset
// 6 with width 4 passes on 10 bytes and throws on 9.
uint32_t le_at(const std::string& bytes, size_t offset, int width) {
  if (offset + static_cast<size_t>(width) > bytes.size()) throw std::out_of_range("little-endian number");
  auto at = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
  return width == 2 ? get_le16(at) : width == 3 ? get_le24(at) : get_le32(at);
}

// Overwrites bytes in place under the same bound as le_at, so the string's size never changes.
void put_le_at(std::string& bytes, size_t offset, uint32_t value, int width) {
  if (offset + static_cast<size_t>(width) > bytes.size()) throw std::out_of_range("little-endian number");
  auto at = reinterpret_cast<uint8_t*>(bytes.data()) + offset;
  if (width == 2) put_le16(at, value);
  if (width == 3) put_le24(at, value);
  if (width == 4) put_le32(at, value);
}
