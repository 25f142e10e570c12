// The findings of check: problems (faults of the files) and warnings, counted and printed on the
// standard error stream, and the verdict at the end.
#pragma once

#include <functional>
#include <string>

namespace dicview {

// Problems printed in full; the rest are only counted.
inline constexpr int MaxShownProblems = 100;

struct CheckReport {
  int problems = 0;
  int warnings = 0;
};

extern CheckReport g_check;

// While true, a check that passes prints nothing: serve checks a dictionary before it serves it,
// and the first line it prints is its address.
extern bool g_check_passed_quietly;

void report_problem(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs one part of the check. A fault that stops the reading of that part (its message already
// printed) counts as one problem, and the check goes on with the next part. Returns whether the
// part was read to its end.
bool check_part(const std::function<void()>& part);

// The prefix lengths from `shortest` to `longest` whose bit is not set in `reached`, written as
// "2, 3 and 4"; empty when every one is set.
std::string unreached_lengths(unsigned reached, int shortest, int longest);

// Prints the verdict: `passed` on the standard output stream when there was no problem; else the
// number of problems on the standard error stream. Returns the exit status, 0 or 1.
int finish_check(const char* passed);

}  // namespace dicview
