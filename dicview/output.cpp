// What the commands print on the standard output stream; messages and faults go to the standard
// error stream through emit_message and fatal.
#include "dicview/output.h"

#include <cstdarg>
#include <cstdio>

namespace dicview {

void write_out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void print_out(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

}  // namespace dicview
