// Reading a source file whole, unpacking it when it is gzip-compressed (dictzip files included).
#include "dicimport/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/little_endian.h"
#include "dicimport/problem.h"

namespace dicimport {

bool file_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

static std::string read_whole(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) fail("%s: cannot open: %s; check the name and the permissions", path.c_str(), std::strerror(errno));
  struct stat info;
  std::string bytes;
  if (fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char block[1 << 16];
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      close(fd);
      fail("%s: cannot read: %s; check that it is a readable file", path.c_str(), std::strerror(error));
    }
    bytes.append(block, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

static bool has_gzip_signature(const std::string& bytes, size_t at) {
  return bytes.size() >= at + 2 && static_cast<unsigned char>(bytes[at]) == 0x1f &&
         static_cast<unsigned char>(bytes[at + 1]) == 0x8b;
}

std::string unpack_if_gzip(std::string bytes, const std::string& name) {
  if (!has_gzip_signature(bytes, 0)) return bytes;
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) fail("%s: cannot start unpacking: out of memory", name.c_str());
  // A gzip file ends with its last member's unpacked size (modulo 4 GiB): for a file of one
  // member, as dictzip writes, the exact size of the output. Deflate packs at most about 1032
  // to 1, so a larger size is not believed.
  size_t end = bytes.size();
  size_t stated = end >= 4 ? get_le32(reinterpret_cast<const uint8_t*>(bytes.data()) + end - 4) : 0;
  std::string out;
  if (stated / 1100 > bytes.size()) stated = 0;
  out.resize(std::max(stated, bytes.size() * 3) + 4096);
  size_t done_in = 0;
  size_t done_out = 0;
  for (;;) {
    // zlib counts in 32-bit units: feed and fill the buffers a slice at a time.
    if (done_out == out.size()) out.resize(out.size() * 2);
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data() + done_in);
    stream.avail_in = static_cast<uInt>(std::min<size_t>(bytes.size() - done_in, 1u << 30));
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + done_out);
    stream.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - done_out, 1u << 30));
    uInt offered_in = stream.avail_in;
    uInt offered_out = stream.avail_out;
    int result = inflate(&stream, Z_NO_FLUSH);
    done_in += offered_in - stream.avail_in;
    done_out += offered_out - stream.avail_out;
    if (result == Z_STREAM_END) {
      // Another member may follow, as `cat a.gz b.gz` makes; anything else after the end is ignored.
      if (!has_gzip_signature(bytes, done_in)) break;
      inflateReset(&stream);
      continue;
    }
    if (result == Z_BUF_ERROR && done_in == bytes.size() && stream.avail_out > 0) {
      inflateEnd(&stream);
      fail("%s: the compressed data ends early; the file is incomplete: copy or download it again", name.c_str());
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      std::string reason = stream.msg ? stream.msg : "unknown error";
      inflateEnd(&stream);
      if (result == Z_MEM_ERROR) fail("%s: out of memory while unpacking", name.c_str());
      fail("%s: the compressed data is damaged (%s); copy or download the file again", name.c_str(), reason.c_str());
    }
  }
  inflateEnd(&stream);
  out.resize(done_out);
  return out;
}

std::string read_source_file(const std::string& path) { return unpack_if_gzip(read_whole(path), path); }

}  // namespace dicimport
