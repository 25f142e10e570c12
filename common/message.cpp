// Messages on the standard error stream and the fatal-error convention shared by both programs.
#include "message.h"

#include <cstdarg>
#include <cstdio>

void emit_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  throw FatalError{};
}
