// The input file in memory, cut into its lines as the converters count them (a line feed ends a
// line), and what can be learned from its bytes alone: byte order mark, UTF-8 shape, lone carriage
// returns, NUL bytes.
#include "dicfit/input_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "common/decode.h"
#include "common/file_output.h"
#include "common/utf8.h"

namespace dicfit {

// Reads in 64 KiB blocks until read returns 0. On a read error, errno is saved across close so the
// caller sees the read's error.
bool read_input_text(const std::string& path, bool bom_apart, InputText& text) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // The text is reset only after the open succeeds, so a failed open leaves the caller's InputText
  // unchanged.
  text = {};
  uint8_t block[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    if (got == 0) break;
    text.bytes.insert(text.bytes.end(), block, block + got);
  }
  ::close(fd);
  if (bom_apart && starts_with_bom(text.bytes.data(), text.bytes.size())) text.bom_length = 3;
  find_lines(text);
  return true;
}

void find_lines(InputText& text) {
  // The first line starts after the byte order mark, and each later start is one past a line feed.
  // A last line without a line feed ends at the file's size. For example, "a\nb" gives starts 0,
  // 2, 3 (two lines), "a\n" gives 0, 2 (one line), and an empty file gives just 0 (no lines).
  text.line_starts.assign(1, text.bom_length);
  const uint8_t* data = text.bytes.data();
  size_t size = text.bytes.size();
  for (size_t position = text.bom_length; position < size;) {
    const void* line_feed = std::memchr(data + position, '\n', size - position);
    position = line_feed == nullptr ? size : static_cast<size_t>(static_cast<const uint8_t*>(line_feed) - data) + 1;
    text.line_starts.push_back(position);
  }
}

std::string_view input_line(const InputText& text, size_t number) {
  // `number` must run from 1 to line_count(text), and nothing here checks it.
  size_t start = text.line_starts[number - 1];
  return {reinterpret_cast<const char*>(text.bytes.data()) + start, text.line_starts[number] - start};
}

std::string_view line_without_end(const InputText& text, size_t number) {
  std::string_view line = input_line(text, number);
  if (!line.empty() && line.back() == '\n') {
    line.remove_suffix(1);
    // A carriage return is removed only directly before the line feed. A lone one stays in the
    // text, where lines_holding finds it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  return line;
}

int memory_file(const std::vector<uint8_t>& bytes) {
  int fd = memfd_create("dicfit", 0);
  if (fd < 0) return -1;
  // The offset is rewound to 0 so a loader reading the descriptor starts at the first byte.
  if (write_all(fd, bytes.data(), bytes.size()) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

Utf8Shape utf8_shape(const std::vector<uint8_t>& bytes) {
  Utf8Shape shape;
  size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    size_t length = utf8_sequence_length(bytes.data() + i, size - i);
    if (length > 1) shape.multibyte += 1;
    if (length == 0) shape.invalid += 1;
    // A position where utf8_sequence_length gives 0 counts once as invalid and is stepped over by
    // one byte. Each bad byte is counted separately, and decoding resumes at the next one.
    i += length == 0 ? 1 : length;
  }
  return shape;
}

std::vector<size_t> lines_holding(const InputText& text, uint8_t byte) {
  std::vector<size_t> lines;
  for (size_t number = 1; number <= line_count(text); ++number) {
    // The search skips the line end, so only a carriage return inside the line is reported, not
    // one that ends it.
    std::string_view line = line_without_end(text, number);
    if (line.find(static_cast<char>(byte)) != std::string_view::npos) lines.push_back(number);
  }
  return lines;
}

}  // namespace dicfit
