// Messages on the standard error stream and the fatal-error convention shared by both programs.
#pragma once

// While true, `emit_message` and `fatal` print nothing: dicfit runs a converter's phases to learn
// whether they would stop, and the converter's messages are not dicfit's to show.
extern bool g_messages_muted;

// printf-style formatting to the standard error stream; nothing is ever written to standard output.
void emit_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Thrown by `fatal` after its message is printed. Each program's entry point catches it and ends
// with exit status 1; an in-process caller (a test or a fuzz target) can catch it instead of
// losing the process. Nothing is undone or removed on the way out.
struct FatalError {};

// Prints one message through `emit_message` and ends the run with status 1.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs a program's run sequence and returns its exit status: 0 when it completes, 1 after a
// fatal error (its message already printed) or when memory runs out ("fatal: out of memory\n").
int run_to_exit_status(void (*run)(int argc, char** argv), int argc, char** argv);
