// Creating and writing output files, through a table of calls that tests can replace to make
// creation fail or writes fail or come up short.
#include "common/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

static int posix_create(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666); }

static ssize_t posix_write(int fd, const void* bytes, size_t length) {
  ssize_t written;
  do {
    written = ::write(fd, bytes, length);
  } while (written < 0 && errno == EINTR);
  return written;
}

const FileCalls PosixFileCalls = {posix_create, posix_write, ::close};
FileCalls g_file_calls = PosixFileCalls;

int write_all(int fd, const uint8_t* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t written = g_file_calls.write(fd, bytes + done, length - done);
    if (written < 0) return errno;
    if (written == 0) return EIO;
    done += static_cast<size_t>(written);
  }
  return 0;
}
