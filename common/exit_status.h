// The exit statuses of dicview, dicfit and dicimport, as grep and diff have them, and trouble:
// the fault that ends a run with the third of them.
#pragma once

// The answer is yes, or the work is done.
inline constexpr int StatusSuccess = 0;
// A negative answer: nothing found, faults found, a dictionary that does not fit.
inline constexpr int StatusNegative = 1;
// Trouble: a usage error, an input that cannot be read, an output that cannot be written.
inline constexpr int StatusTrouble = 2;

// Thrown by `trouble` after its message is printed; the program's entry point catches it and ends
// with StatusTrouble.
struct TroubleError {};

// Prints one message through `emit_message` and ends the run with StatusTrouble.
[[noreturn]] void trouble(const char* format, ...) __attribute__((format(printf, 1, 2)));
