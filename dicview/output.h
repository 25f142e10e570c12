// What the commands print on the standard output stream, and trouble: a fault that ends the run
// with exit status 2 (a file that cannot be read, output that cannot be written). Messages and
// faults go to the standard error stream through emit_message, fatal and trouble.
#pragma once

#include <cstddef>
#include <string>

namespace dicview {

// Output is handed on in pieces of about this size.
inline constexpr size_t OutputPiece = 1 << 16;

// Thrown by `trouble` after its message is printed; dicview_main ends the run with status 2.
struct TroubleError {};

// Prints one message through `emit_message` and ends the run with exit status 2.
[[noreturn]] void trouble(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Write to the standard output stream; a failed write ends the run through `trouble`, naming the error.
void write_out(const std::string& text);
void print_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Starts a run with the standard output stream's error state cleared.
void begin_output();

// Flushes the standard output stream; returns false (its message printed once) when what was
// written cannot be delivered.
bool flush_output();

// Closes the standard output stream at the end of the process; false (with a message) when that fails.
bool close_output();

}  // namespace dicview
