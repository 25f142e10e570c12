// The one printer of messages on the standard error stream for every program, the scoped sink
// that can send them elsewhere, and the fatal-error convention of both converters.
#include "common/message.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "common/exit_status.h"

static void write_standard_error(void*, const char* text, size_t length) { std::fwrite(text, 1, length, stderr); }
static void write_nowhere(void*, const char*, size_t) {}
static void append_to_text(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->append(text, length);
}

MessageSink standard_error_sink() { return {write_standard_error, nullptr}; }
MessageSink silent_sink() { return {write_nowhere, nullptr}; }
MessageSink capturing_sink(std::string& text) { return {append_to_text, &text}; }

// There is one sink for the whole process; ScopedMessageSink saves and restores it, so nested
// scopes unwind in reverse order.
static MessageSink g_sink = standard_error_sink();

ScopedMessageSink::ScopedMessageSink(MessageSink sink) : previous_(g_sink) { g_sink = sink; }
ScopedMessageSink::~ScopedMessageSink() { g_sink = previous_; }

void emit_message_list(const char* format, va_list args) {
  char small[512];
  va_list copy;
  // The first vsnprintf uses up its list, and the copy keeps `args` whole for the second pass that
  // long messages need.
  va_copy(copy, args);
  int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  // A formatting error drops the message without writing anything.
  if (length < 0) return;
  // `length` leaves out the terminating zero, so a 600-character message does not fit the 512
  // bytes and goes to the heap path.
  if (static_cast<size_t>(length) < sizeof small) {
    g_sink.write(g_sink.context, small, static_cast<size_t>(length));
    return;
  }
  std::string text(static_cast<size_t>(length), '\0');
  // The size passed is one more than `text.size()` because std::string keeps room for the
  // terminating zero.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  g_sink.write(g_sink.context, text.data(), text.size());
}

void emit_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit_message_list(format, args);
  va_end(args);
}

void fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit_message_list(format, args);
  va_end(args);
  throw FatalError{};
}

void trouble(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit_message_list(format, args);
  va_end(args);
  // This works like `fatal` but throws TroubleError, a different type from FatalError.
  throw TroubleError{};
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
