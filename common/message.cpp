// Messages on the standard error stream and the fatal-error convention shared by both programs.
#include "common/message.h"

#include <cstdarg>
#include <cstdio>
#include <new>

bool g_messages_muted = false;

void emit_message(const char* format, ...) {
  if (g_messages_muted) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void fatal(const char* format, ...) {
  if (!g_messages_muted) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
  }
  throw FatalError{};
}

int run_to_exit_status(void (*run)(int argc, char** argv), int argc, char** argv) {
  try {
    run(argc, argv);
    return 0;
  } catch (const FatalError&) {
    return 1;
  } catch (const std::bad_alloc&) {
    emit_message("fatal: out of memory\n");
    return 1;
  }
}
