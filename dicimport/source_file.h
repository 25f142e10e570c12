// Reading the files of a source: regular files only (or bytes in memory), read in blocks and
// unpacked on the way when they are gzip-compressed, so that no file is held whole unless the
// reader needs it so.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dicimport {

// A file's bytes as stored: an open regular file, or bytes in memory (the fuzz targets').
struct RawFile {
  std::string name;  // for messages
  int fd = -1;
  std::string_view bytes;  // when fd < 0
  uint64_t size = 0;

  RawFile() = default;
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  ~RawFile();
};

bool file_exists(const std::string& path);

// Opens `path` for reading; a missing or unreadable file, or one that is not a regular file (a
// device, a pipe, a directory), ends the import.
void open_raw_file(RawFile& file, const std::string& path);

void use_bytes(RawFile& file, std::string_view bytes, const std::string& name);

// Reads up to `length` bytes at `offset`; fewer only at the file's end.
size_t read_raw(const RawFile& file, uint64_t offset, char* out, size_t length);

bool has_gzip_signature(const char* bytes, size_t size);

// The unpacked bytes of a file, one block after another: as stored, or unpacked when the file
// begins with the gzip signature (one or more members, as gzip and dictzip write them; anything
// after the last member is ignored).
struct ByteStream {
  const RawFile* file = nullptr;
  uint64_t position = 0;  // in the stored file
  bool gzip = false;
  bool ended = false;
  z_stream inflater{};
  std::vector<char> packed;  // stored bytes not yet unpacked
  size_t packed_start = 0;
  size_t packed_end = 0;

  ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  ~ByteStream();
};

void open_stream(ByteStream& stream, const RawFile& file);

// Fills `out` with up to `length` unpacked bytes; returns how many, 0 at the end. Damaged or
// incomplete compressed data ends the import.
size_t read_stream(ByteStream& stream, char* out, size_t length);

// Fills `out` with `length` unpacked bytes, or fewer where the stream ends first; returns how many.
size_t read_stream_full(ByteStream& stream, char* out, size_t length);

// The whole unpacked content of a file, for the small files that a reader needs whole (a StarDict
// .ifo, .idx and .syn); more than `limit` bytes end the import with `too_large` as the remedy.
std::string read_whole_stream(const RawFile& file, uint64_t limit, const char* too_large);

// The lines of a stream, each at most `max_length` bytes, with a look-ahead that lets a reader
// study the start of the source before it reads it.
struct LineStream {
  ByteStream* stream = nullptr;
  size_t max_length = 0;
  size_t look_ahead = 0;
  std::vector<char> buffer;  // grows with the lines, up to the longest line or the look-ahead
  size_t start = 0;          // the next line begins here
  size_t end = 0;            // bytes read into the buffer
  bool at_end = false;
  bool skip_pending = false;  // the rest of an over-long line is still to be skipped
  uint64_t number = 0;        // the number of the line last returned, from 1
};

// `max_length` bounds a line; `look_ahead` the bytes that `peek_lines` can show.
void open_lines(LineStream& lines, ByteStream& stream, size_t max_length, size_t look_ahead);

// The next line without its line end (a line feed, and a carriage return before it); false at the
// end. A longer line than `max_length` is skipped to its end without being held: `line` is then
// its first `max_length` bytes and `over_long` set.
bool next_line(LineStream& lines, std::string_view& line, bool& over_long);

// The complete lines that follow the current position, as many as the look-ahead holds (all that
// remain when the source is shorter), without consuming them.
std::string_view peek_lines(LineStream& lines);

}  // namespace dicimport
