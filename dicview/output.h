// What the commands print on the standard output stream; messages and faults go to the standard
// error stream through emit_message and fatal.
#pragma once

#include <string>

namespace dicview {

void write_out(const std::string& text);
void print_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dicview
