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
// zero byte. Returns the bytes kept; 0 at the end of the input. A line of more than `max_length`
// bytes before its line feed sets `over_long`: its first max_length bytes are kept and the rest
// of it, line feed included, is skipped, so that the next call reads the next line of the input.
// A line of exactly max_length bytes keeps them and loses only its line feed.
size_t read_line(LineReader& reader, uint8_t* line, size_t max_length, bool& over_long);

// Skips the UTF-8 byte order mark EF BB BF if the input continues with it.
void skip_bom(LineReader& reader);

// Reads up to `length` bytes from `fd` until the end of the file; a failed read ends it too.
// Returns the bytes read.
size_t read_up_to(int fd, uint8_t* bytes, size_t length);
