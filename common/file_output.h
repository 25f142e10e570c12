// Creating and writing output files, through a table of calls that tests can replace to make
// creation fail or writes fail or come up short.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

struct FileCalls {
  // Creates or truncates `path` for writing, readable and writable; returns a descriptor or -1
  // with errno set.
  int (*create)(const char* path);
  // May write fewer bytes than asked; returns -1 with errno set on failure.
  ssize_t (*write)(int fd, const void* bytes, size_t length);
  int (*close)(int fd);
};

// The calls in use; the POSIX ones unless a test has put others in place.
extern FileCalls g_file_calls;
extern const FileCalls PosixFileCalls;

// Writes all `length` bytes, each call continuing where the previous one stopped. Returns 0, or
// the errno of the failure; a call that writes nothing counts as a failure (EIO).
int write_all(int fd, const uint8_t* bytes, size_t length);
