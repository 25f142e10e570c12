// What the commands print on the standard output stream.
#include "dicview/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/message.h"

namespace dicview {

// Set once a failed write has been reported, so that the run reports it only once.
static bool g_output_failed = false;

[[noreturn]] static void output_failed(int error) {
  g_output_failed = true;
  std::clearerr(stdout);
  trouble("cannot write to standard output: %s\n", std::strerror(error));
}

void write_out(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) output_failed(errno);
}

void write_out_when_full(std::string& text) {
  if (text.size() < OutputPiece) return;
  write_out(text);
  text.clear();
}

void print_out(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = std::vprintf(format, args);
  va_end(args);
  if (written < 0) output_failed(errno);
}

void begin_output() {
  g_output_failed = false;
  std::clearerr(stdout);
}

bool flush_output() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return !g_output_failed;
  int error = errno;
  std::clearerr(stdout);
  if (!g_output_failed) emit_message("cannot write to standard output: %s\n", std::strerror(error));
  g_output_failed = true;
  return false;
}

bool close_output() {
  if (std::fclose(stdout) == 0) return true;
  emit_message("cannot write to standard output: %s\n", std::strerror(errno));
  return false;
}

}  // namespace dicview
