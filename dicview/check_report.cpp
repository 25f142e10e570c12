// The findings of check: problems (faults of the files) and warnings, counted and printed on the
// standard error stream, and the verdict at the end.
#include "dicview/check_report.h"

#include <cstdarg>
#include <vector>

#include "common/message.h"
#include "dicview/dicview.h"
#include "dicview/output.h"

namespace dicview {

CheckReport g_check;
bool g_check_passed_quietly = false;

void report_problem(const char* format, ...) {
  // Every problem is counted, but only the first MaxShownProblems are printed. From the 101st on
  // they are silent, and finish_check notes the cut.
  g_check.problems += 1;
  if (g_check.problems > MaxShownProblems) return;
  va_list args;
  va_start(args, format);
  emit_message_list(format, args);
  va_end(args);
}

// Warnings are never capped, and finish_check never fails a check for them.
void report_warning(const char* format, ...) {
  g_check.warnings += 1;
  emit_message("warning: ");
  va_list args;
  va_start(args, format);
  emit_message_list(format, args);
  va_end(args);
}

bool check_part(const std::function<void()>& part) {
  try {
    part();
    return true;
  } catch (const FatalError&) {
    g_check.problems += 1;
    return false;
  }
}

std::string unreached_lengths(unsigned reached, int shortest, int longest) {
  std::vector<int> lengths;
  for (int length = shortest; length <= longest; ++length) {
    if ((reached & (1u << length)) == 0) lengths.push_back(length);
  }
  std::string text;
  for (size_t i = 0; i < lengths.size(); ++i) {
    // Joins with ", " and puts " and " before the last one. For example, {2, 3, 4} gives "2, 3 and
    // 4", and a single length gives just that number.
    if (i > 0) text += i + 1 == lengths.size() ? " and " : ", ";
    text += std::to_string(lengths[i]);
  }
  return text;
}

int finish_check(const char* passed) {
  if (g_check.problems == 0) {
    // A quiet pass prints neither the passed line nor the warning count.
    if (g_check_passed_quietly) return StatusSuccess;
    print_out("%s", passed);
    if (g_check.warnings > 0) print_out("%i warnings\n", g_check.warnings);
    return StatusSuccess;
  }
  if (g_check.problems > MaxShownProblems) emit_message("(only the first %i problems are shown)\n", MaxShownProblems);
  emit_message("check failed: %i problems found\n", g_check.problems);
  return StatusNegative;
}

}  // namespace dicview
