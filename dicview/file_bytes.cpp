// A file held in memory as a whole, with bounds-checked reads of its bytes and little-endian numbers.
#include "dicview/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/line_reader.h"
#include "common/little_endian.h"
#include "common/message.h"
#include "dicview/output.h"

namespace dicview {

FileBytes load_file(const std::string& path) {
  FileBytes file;
  file.path = path;
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) trouble("%s: cannot open: %s\n", path.c_str(), std::strerror(errno));
  struct stat info;
  // A failed fstat and anything but a regular file (a directory, a device) are both refused, with
  // the descriptor closed first.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    trouble("%s: not a regular file\n", path.c_str());
  }
  if (static_cast<unsigned long long>(info.st_size) > MaxFileSize) {
    ::close(fd);
    trouble("%s: file of %lld bytes is larger than any dictionary file (at most %zu bytes are read)\n", path.c_str(),
            static_cast<long long>(info.st_size), MaxFileSize);
  }
  // One byte more than the size the file had, so that a file that grew meanwhile is noticed.
  file.bytes.resize(static_cast<size_t>(info.st_size) + 1);
  // read_up_to is asked for one byte more than the size fstat gave: a 1000-byte file asks for 1001
  // and normally gets 1000.
  size_t got = read_up_to(fd, file.bytes.data(), file.bytes.size());
  ::close(fd);
  // Getting fewer bytes (a short read) or the extra byte (the file grew) both differ from st_size
  // and are refused.
  if (got != static_cast<size_t>(info.st_size)) trouble("%s: cannot read the whole file\n", path.c_str());
  // Drops the spare byte, so bytes.size() is the file's size.
  file.bytes.resize(got);
  return file;
}

bool is_regular_file(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to a regular file counts as one.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

const uint8_t* bytes_at(const FileBytes& file, size_t offset, size_t length, const char* what) {
  size_t size = file.bytes.size();
  // Checking offset against size first keeps size - offset from wrapping, and comparing length
  // with the rest avoids offset + length overflowing. With size 10: offset 8, length 3 fails (3 >
  // 2); offset 10, length 0 passes and points at the end.
  if (offset > size || length > size - offset) {
    fatal("%s: %s (%zu bytes at offset %zu) runs past the end of the file (%zu bytes)\n", file.path.c_str(), what,
          length, offset, size);
  }
  return file.bytes.data() + offset;
}

// byte_at and the little-endian readers all go through bytes_at, so each shares its bounds check
// and message.
uint8_t byte_at(const FileBytes& file, size_t offset, const char* what) { return *bytes_at(file, offset, 1, what); }

uint32_t le16_at(const FileBytes& file, size_t offset, const char* what) {
  return get_le16(bytes_at(file, offset, 2, what));
}

uint32_t le24_at(const FileBytes& file, size_t offset, const char* what) {
  return get_le24(bytes_at(file, offset, 3, what));
}

uint32_t le32_at(const FileBytes& file, size_t offset, const char* what) {
  return get_le32(bytes_at(file, offset, 4, what));
}

}  // namespace dicview
