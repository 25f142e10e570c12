// Formatting of places and problems, and the warnings printed about single entries.
#include "dicimport/problem.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "common/message.h"

namespace dicimport {

// One vsnprintf uses up a va_list, so the length is measured on a copy. The second call may write
// size + 1 bytes, the last being the null that std::string keeps past its end. For "%d" with 42
// the length is 2 and 3 bytes are written. A negative length gives an empty string.
__attribute__((format(printf, 1, 0))) static std::string format_list(const char* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

// format_text hands its own argument list to format_list, as fail, fail_at and warn_at do with
// theirs.
std::string format_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = format_list(format, arguments);
  va_end(arguments);
  return text;
}

std::string place_prefix(const Place& place) {
  if (place.is_line) return format_text("%s:%" PRIu64 ": ", place.file.c_str(), place.number);
  return format_text("%s, entry %" PRIu64 ": ", place.file.c_str(), place.number);
}

void fail(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The message is built before va_end and the throw, so the argument list is ended before control
  // leaves.
  ImportError error{format_list(format, arguments)};
  va_end(arguments);
  throw error;
}

void fail_at(const Place& place, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ImportError error{place_prefix(place) + format_list(format, arguments)};
  va_end(arguments);
  throw error;
}

void warn_at(const Place& place, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = format_list(format, arguments);
  va_end(arguments);
  emit_message("dicimport: %swarning: %s\n", place_prefix(place).c_str(), text.c_str());
}

}  // namespace dicimport
