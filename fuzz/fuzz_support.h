// What the fuzz targets share: input files held in memory, fuzzer-chosen output faults for the
// fault-injecting output calls, a scratch directory, and running a program's main.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fault_calls.h"

// A file in memory (memfd) that a program opens by path and reads like any file.
struct MemoryFile {
  int fd = -1;
  std::string path;  // /proc/self/fd/N
};

MemoryFile make_memory_file(const char* name);
// Replaces the file's contents and rewinds it.
void set_memory_file(const MemoryFile& file, const uint8_t* bytes, size_t length);

// How the output calls behave during one run, decoded from one input byte: they keep nothing,
// writes may take fewer bytes than asked (down to one byte per call), and one create or one write
// call may fail.
FaultPlan decode_output_faults(uint8_t byte);

// A fresh directory for the whole fuzzing process, in /dev/shm when it exists.
const std::string& scratch_directory();
// Removes `path` and the files directly inside it, if it exists.
void remove_directory(const std::string& path);

// Makes `file` the standard input; each `set_memory_file` rewinds it for the next run.
void use_as_standard_input(const MemoryFile& file);

// Runs `main_function` with `arguments` as its command line (the program name first), with what
// it prints on the standard error stream thrown away, and what it prints on the standard output
// stream kept in `output` when given, else thrown away. Sanitizer reports still reach the
// real standard error stream.
int run_quietly(int (*main_function)(int, char**), std::vector<std::string> arguments, std::string* output = nullptr);

// `text` written `count` times one after another, but no longer than `limit` bytes: a few input
// bytes stand for a dictionary large enough to reach the format's limits.
std::string repeated(const std::string& text, size_t count, size_t limit);

// Takes bytes from the front of the fuzzer's input.
struct InputCursor {
  const uint8_t* data;
  size_t size;

  uint8_t byte() {
    if (size == 0) return 0;
    size -= 1;
    return *data++;
  }
  // The next `length` bytes, or all that remain.
  std::string bytes(size_t length) {
    if (length > size) length = size;
    std::string taken(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return taken;
  }
  std::string rest() { return bytes(size); }
};
