// Pieces of dicfit's report shared by both plans: the report's own output stream, line lists
// (the first few and how many) and groups of lines with a remedy.
#include "dicfit/report_text.h"

#include <cstdarg>
#include <cstdio>

namespace dicfit {

// Lines named before "..." in a list.
static constexpr size_t ListedLines = 5;

static std::FILE* g_report_stream = stdout;

void send_report_to(std::FILE* stream) { g_report_stream = stream; }

void report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(g_report_stream, format, args);
  va_end(args);
}

std::string line_list(const std::vector<size_t>& lines) {
  if (lines.empty()) return "no line";
  std::string list = lines.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size() && i < ListedLines; ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(lines[i]);
  }
  if (lines.size() > ListedLines) list += " ... (" + std::to_string(lines.size()) + " in all)";
  return list;
}

void report_group(const std::string& what, const std::vector<size_t>& lines, const std::string& remedy) {
  report("  %s: %s\n", what.c_str(), line_list(lines).c_str());
  if (!remedy.empty()) report("    remedy: %s\n", remedy.c_str());
}

bool report_written() { return std::fflush(g_report_stream) == 0 && !std::ferror(g_report_stream); }

}  // namespace dicfit
