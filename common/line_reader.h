// Buffered reading of an input file (or standard input) in lines of bounded length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LineReader {
  int fd = -1;
  std::vector<uint8_t> buffer;
  size_t position = 0;
  size_t end = 0;
  bool finished = false;  // end of file or a read error: both end the input
};

void line_reader_open(LineReader& reader, int fd);

// Reads the next line: the bytes up to and including the next line feed, but never more than
// `max_length` bytes, into `line` (which holds max_length + 1 bytes) and terminates it with a
// zero byte. A longer line arrives in pieces. Returns the bytes read; 0 at the end of the input.
size_t read_line(LineReader& reader, uint8_t* line, size_t max_length);

// Skips the UTF-8 byte order mark EF BB BF if the input continues with it.
void skip_bom(LineReader& reader);

// Reads up to `length` bytes from `fd` until the end of the file; a failed read ends it too.
// Returns the bytes read.
size_t read_up_to(int fd, uint8_t* bytes, size_t length);
