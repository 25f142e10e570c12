// Reading the files of a source: regular files only (or bytes in memory), read in blocks and
// unpacked on the way when they are gzip-compressed, so that no file is held whole unless the
// reader needs it so.
#include "dicimport/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "dicimport/problem.h"

namespace dicimport {

// The stored bytes read at a time, and the unpacked bytes made at a time.
static constexpr size_t BlockSize = 1 << 16;

RawFile::~RawFile() {
  if (fd >= 0) close(fd);
}

bool file_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void open_raw_file(RawFile& file, const std::string& path) {
  file.name = path;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("%s: cannot open: %s; check the name and the permissions", path.c_str(), std::strerror(errno));
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    fail(
        "%s: not a regular file (a directory, a device or a pipe); dicimport reads a dictionary's files: "
        "save the source to a file and name that",
        path.c_str());
  }
  file.fd = fd;
  file.size = static_cast<uint64_t>(info.st_size);
}

void use_bytes(RawFile& file, std::string_view bytes, const std::string& name) {
  file.name = name;
  file.bytes = bytes;
  file.size = bytes.size();
}

size_t read_raw(const RawFile& file, uint64_t offset, char* out, size_t length) {
  if (offset >= file.size) return 0;
  length = static_cast<size_t>(std::min<uint64_t>(length, file.size - offset));
  if (file.fd < 0) {
    std::memcpy(out, file.bytes.data() + offset, length);
    return length;
  }
  size_t done = 0;
  while (done < length) {
    ssize_t got = pread(file.fd, out + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("%s: cannot read: %s; check that it is a readable file", file.name.c_str(), std::strerror(errno));
    if (got == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(got);
  }
  return done;
}

bool has_gzip_signature(const char* bytes, size_t size) {
  return size >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

ByteStream::~ByteStream() {
  if (gzip) inflateEnd(&inflater);
}

// Moves the stored bytes not yet unpacked to the buffer's start and reads more behind them.
static void refill_packed(ByteStream& stream) {
  std::memmove(stream.packed.data(), stream.packed.data() + stream.packed_start,
               stream.packed_end - stream.packed_start);
  stream.packed_end -= stream.packed_start;
  stream.packed_start = 0;
  size_t got = read_raw(*stream.file, stream.position, stream.packed.data() + stream.packed_end,
                        stream.packed.size() - stream.packed_end);
  stream.position += got;
  stream.packed_end += got;
}

void open_stream(ByteStream& stream, const RawFile& file) {
  stream.file = &file;
  char start[2];
  stream.gzip = has_gzip_signature(start, read_raw(file, 0, start, 2));
  if (!stream.gzip) return;
  stream.packed.resize(BlockSize);
  if (inflateInit2(&stream.inflater, 15 + 16) != Z_OK) {
    stream.gzip = false;
    fail("%s: cannot start unpacking: out of memory", file.name.c_str());
  }
}

// Unpacks into `out` until it holds something, the data ends or `length` is reached.
static size_t inflate_some(ByteStream& stream, char* out, size_t length) {
  const std::string& name = stream.file->name;
  z_stream& z = stream.inflater;
  size_t made = 0;
  while (made == 0 && !stream.ended) {
    if (stream.packed_start == stream.packed_end) refill_packed(stream);
    size_t available = stream.packed_end - stream.packed_start;
    z.next_in = reinterpret_cast<Bytef*>(stream.packed.data() + stream.packed_start);
    z.avail_in = static_cast<uInt>(available);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(std::min<size_t>(length, 1u << 30));
    uInt offered_out = z.avail_out;
    int result = inflate(&z, Z_NO_FLUSH);
    stream.packed_start += available - z.avail_in;
    made = offered_out - z.avail_out;
    if (result == Z_STREAM_END) {
      // Another member may follow, as `cat a.gz b.gz` makes; anything else after the end is ignored.
      if (stream.packed_end - stream.packed_start < 2) refill_packed(stream);
      if (has_gzip_signature(stream.packed.data() + stream.packed_start, stream.packed_end - stream.packed_start)) {
        inflateReset(&z);
      } else {
        stream.ended = true;
      }
    } else if (result == Z_BUF_ERROR && available == 0) {
      fail("%s: the compressed data ends early; the file is incomplete: copy or download it again", name.c_str());
    } else if (result == Z_MEM_ERROR) {
      fail("%s: out of memory while unpacking", name.c_str());
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      fail("%s: the compressed data is damaged (%s); copy or download the file again", name.c_str(),
           z.msg ? z.msg : "unknown error");
    }
  }
  return made;
}

size_t read_stream(ByteStream& stream, char* out, size_t length) {
  if (length == 0 || stream.ended) return 0;
  if (stream.gzip) return inflate_some(stream, out, length);
  size_t got = read_raw(*stream.file, stream.position, out, length);
  stream.position += got;
  stream.ended = got == 0;
  return got;
}

size_t read_stream_full(ByteStream& stream, char* out, size_t length) {
  size_t filled = 0;
  while (filled < length) {
    size_t got = read_stream(stream, out + filled, length - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

std::string read_whole_stream(const RawFile& file, uint64_t limit, const char* too_large) {
  ByteStream stream;
  open_stream(stream, file);
  std::string bytes;
  if (!stream.gzip) bytes.reserve(static_cast<size_t>(std::min<uint64_t>(file.size, limit)));
  char block[BlockSize];
  for (;;) {
    size_t got = read_stream(stream, block, sizeof block);
    if (got == 0) return bytes;
    if (bytes.size() + got > limit) {
      fail("%s: more than %" PRIu64 " bytes unpacked; %s", file.name.c_str(), limit, too_large);
    }
    bytes.append(block, got);
  }
}

void open_lines(LineStream& lines, ByteStream& stream, size_t max_length, size_t look_ahead) {
  lines.stream = &stream;
  lines.max_length = max_length;
  lines.look_ahead = look_ahead;
  lines.buffer.resize(BlockSize);
}

// Moves the unread bytes to the buffer's start, makes the buffer at least `size` bytes, and reads
// behind them until the buffer is full or the stream ends.
static void fill_lines(LineStream& lines, size_t size) {
  std::memmove(lines.buffer.data(), lines.buffer.data() + lines.start, lines.end - lines.start);
  lines.end -= lines.start;
  lines.start = 0;
  if (lines.buffer.size() < size) lines.buffer.resize(size);
  if (lines.at_end) return;
  size_t wanted = lines.buffer.size() - lines.end;
  size_t got = read_stream_full(*lines.stream, lines.buffer.data() + lines.end, wanted);
  lines.end += got;
  lines.at_end = got < wanted;
}

// Drops the rest of an over-long line, up to and including its line feed.
static void skip_line_rest(LineStream& lines) {
  for (;;) {
    const char* feed =
        static_cast<const char*>(std::memchr(lines.buffer.data() + lines.start, '\n', lines.end - lines.start));
    if (feed != nullptr) {
      lines.start = static_cast<size_t>(feed - lines.buffer.data()) + 1;
      return;
    }
    lines.start = lines.end;
    if (lines.at_end) return;
    fill_lines(lines, 0);
  }
}

bool next_line(LineStream& lines, std::string_view& line, bool& over_long) {
  over_long = false;
  if (lines.skip_pending) {
    lines.skip_pending = false;
    skip_line_rest(lines);
  }
  for (bool filled = false;; filled = true) {
    const char* begin = lines.buffer.data() + lines.start;
    size_t available = lines.end - lines.start;
    const char* feed = static_cast<const char*>(std::memchr(begin, '\n', std::min(available, lines.max_length + 1)));
    if (feed == nullptr && available > lines.max_length) {
      ++lines.number;
      over_long = true;
      line = std::string_view(begin, lines.max_length);
      lines.skip_pending = true;
      return true;
    }
    if (feed != nullptr || (lines.at_end && filled)) {
      if (feed == nullptr && available == 0) return false;
      size_t length = feed != nullptr ? static_cast<size_t>(feed - begin) : available;
      lines.start += feed != nullptr ? length + 1 : length;
      line = std::string_view(begin, length);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lines.number;
      return true;
    }
    // A line longer than half the buffer needs a larger one, up to the longest line and a block.
    bool long_line = available >= lines.buffer.size() / 2;
    fill_lines(lines, long_line ? std::min(lines.buffer.size() * 2, lines.max_length + 1 + BlockSize) : 0);
  }
}

std::string_view peek_lines(LineStream& lines) {
  fill_lines(lines, 0);
  while (!lines.at_end && lines.end - lines.start < lines.look_ahead) {
    fill_lines(lines, std::min(lines.buffer.size() * 2, lines.look_ahead + BlockSize));
  }
  std::string_view ahead(lines.buffer.data() + lines.start, lines.end - lines.start);
  if (lines.at_end) return ahead;
  size_t last_feed = ahead.rfind('\n');
  return last_feed == std::string_view::npos ? std::string_view() : ahead.substr(0, last_feed + 1);
}

}  // namespace dicimport
