// Buffered reading of an input file (or standard input) in lines of bounded length.
#include "common/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/decode.h"

// Each read asks for what is free in the buffer, and the buffer starts at this size; `fill`
// doubles it whenever less than half a block is free, so a read is always offered at least 32768
// bytes.
static constexpr size_t ReadBlock = 1 << 16;

void line_reader_open(LineReader& reader, int fd) {
  // Resetting the whole reader clears `position`, `end` and `finished`, so a reader used before
  // starts again on the new descriptor.
  reader = {};
  reader.fd = fd;
  reader.buffer.resize(ReadBlock);
}

// Makes at least `wanted` bytes available unless the input ends first; returns the bytes available.
static size_t fill(LineReader& reader, size_t wanted) {
  size_t available = reader.end - reader.position;
  if (available >= wanted || reader.finished) return available;
  // Moving the unread bytes to the front means new reads land after them, and bytes already
  // consumed never make the buffer grow.
  if (reader.position > 0) {
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.position, available);
    reader.position = 0;
    reader.end = available;
  }
  while (reader.end < wanted && !reader.finished) {
    // For example, a 65536-byte buffer with `end` at 40000 has 25536 bytes free, fewer than 32768,
    // so it grows to 131072 before the read.
    if (reader.buffer.size() - reader.end < ReadBlock / 2) reader.buffer.resize(reader.buffer.size() * 2);
    ssize_t got = ::read(reader.fd, reader.buffer.data() + reader.end, reader.buffer.size() - reader.end);
    // A read cut short by a signal is retried; a read error or the end of the file ends the input
    // for good.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      reader.finished = true;
      break;
    }
    reader.end += static_cast<size_t>(got);
  }
  return reader.end - reader.position;
}

// Skips the input up to and including the next line feed, or to its end. Returns true if any
// byte other than that line feed was skipped.
static bool skip_rest_of_line(LineReader& reader) {
  bool skipped = false;
  for (size_t available = fill(reader, 1); available > 0; available = fill(reader, 1)) {
    const uint8_t* start = reader.buffer.data() + reader.position;
    const void* line_feed = std::memchr(start, '\n', available);
    if (line_feed == nullptr) {
      reader.position += available;
      skipped = true;
      continue;
    }
    size_t before = static_cast<size_t>(static_cast<const uint8_t*>(line_feed) - start);
    reader.position += before + 1;
    return skipped || before > 0;
  }
  return skipped;
}

size_t read_line(LineReader& reader, uint8_t* line, size_t max_length, bool& over_long) {
  size_t length = 0;
  while (length < max_length) {
    size_t available = fill(reader, 1);
    if (available == 0) break;
    // Looking no further than the room left in `line` keeps a line feed past `max_length` bytes
    // unfound here, so `skip_rest_of_line` deals with it.
    size_t take = available < max_length - length ? available : max_length - length;
    const uint8_t* start = reader.buffer.data() + reader.position;
    const void* line_feed = std::memchr(start, '\n', take);
    if (line_feed != nullptr) take = static_cast<size_t>(static_cast<const uint8_t*>(line_feed) - start) + 1;
    std::memcpy(line + length, start, take);
    reader.position += take;
    length += take;
    if (line_feed != nullptr) break;
  }
  // `line` holds max_length + 1 bytes, so the terminator always fits.
  line[length] = 0;
  // With max_length 4, "abcd\n" leaves only "\n" to skip, so `over_long` stays false; "abcde\n"
  // skips "e\n" and sets it.
  over_long = length == max_length && line[length - 1] != '\n' && skip_rest_of_line(reader);
  return length;
}

void skip_bom(LineReader& reader) {
  // Near the end of the input `fill` can return fewer than 3 bytes, and that count is what the
  // check is given.
  if (starts_with_bom(reader.buffer.data() + reader.position, fill(reader, 3))) reader.position += 3;
}

// This reads the descriptor directly, so it does not see bytes a LineReader has already buffered.
size_t read_up_to(int fd, uint8_t* bytes, size_t length) {
  size_t total = 0;
  while (total < length) {
    ssize_t got = ::read(fd, bytes + total, length - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}
