// The one printer of messages on the standard error stream for every program, the scoped sink
// that can send them elsewhere, and the fatal-error convention of both converters.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Where messages go: a function that takes each message's text, and what it writes into.
struct MessageSink {
  void (*write)(void* context, const char* text, size_t length);
  void* context;
};

// The standard error stream, where messages go unless a scope has put another sink in place.
MessageSink standard_error_sink();
// Nowhere: dicfit runs a converter's phases to learn whether they would stop, and the
// converter's messages are not dicfit's to show.
MessageSink silent_sink();
// Appends every message to `text`.
MessageSink capturing_sink(std::string& text);

// Puts `sink` in place for as long as it lives, then the sink before it again, on every way out
// of the scope, exceptions included.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink previous_;
};

// printf-style formatting to the sink in place; nothing is ever written to standard output.
void emit_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void emit_message_list(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Thrown by `fatal` after its message is printed. Each program's entry point catches it and ends
// with exit status 1; an in-process caller (a test or a fuzz target) can catch it instead of
// losing the process. Nothing is undone or removed on the way out.
struct FatalError {};

// Prints one message through `emit_message` and ends the run with status 1.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs a program's run sequence and returns its exit status: 0 when it completes, 1 after a
// fatal error (its message already printed) or when memory runs out ("fatal: out of memory\n").
int run_to_exit_status(void (*run)(int argc, char** argv), int argc, char** argv);
