// What the commands print on the standard output stream. Messages and faults go to the standard
// error stream through emit_message, fatal and trouble (common/exit_status.h): a file that cannot
// be read or output that cannot be written ends the run with exit status 2.
#pragma once

#include <cstddef>
#include <string>

#include "common/exit_status.h"

namespace dicview {

// Output is handed on in pieces of about this size.
inline constexpr size_t OutputPiece = 1 << 16;

// Write to the standard output stream; a failed write ends the run through `trouble`, naming the error.
void write_out(const std::string& text);

// Writes `text` and empties it once it holds an OutputPiece or more: output built up in pieces.
void write_out_when_full(std::string& text);
void print_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Starts a run with the standard output stream's error state cleared.
void begin_output();

// Flushes the standard output stream; returns false (its message printed once) when what was
// written cannot be delivered.
bool flush_output();

// Closes the standard output stream at the end of the process; false (with a message) when that fails.
bool close_output();

}  // namespace dicview
