// Places in a source, and the two kinds of problem an import meets: trouble that ends it, and a
// warning about one entry (one that it skips, or whose bytes it reads as Windows-1252).
#pragma once

#include <cstdint>
#include <string>

namespace dicimport {

// Where an entry comes from: a line of a text file (`file:line`) or the n-th entry of a binary
// file (`file, entry n`), both counted from 1.
struct Place {
  std::string file;
  uint64_t number = 0;
  bool is_line = true;
};

// Thrown with its message (the file, the place and a remedy, without the program name) when the
// import cannot go on; the entry point prints it and ends with status 2.
struct ImportError {
  std::string message;
};

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "file:12: " or "file, entry 12: "
std::string place_prefix(const Place& place);

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fail_at(const Place& place, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Prints "dicimport: PLACE: warning: ..." on standard error.
void warn_at(const Place& place, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace dicimport
