// Pieces of dicfit's report shared by both plans: the report's own output stream, line lists
// (the first few and how many), lines grouped by reason, groups of lines with a remedy, example
// lines and shares.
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

std::string counted(size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string line_example(size_t number, std::string_view line) {
  return "line " + std::to_string(number) + ": " + std::string(line.substr(0, line.find('#')));
}

std::string share_of(size_t part, size_t whole, const std::string& unit) {
  double percent = whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  char share[32];
  if (part > 0 && percent < 0.1) {
    std::snprintf(share, sizeof share, "less than 0.1%%");
  } else if (part < whole && percent > 99.9) {
    std::snprintf(share, sizeof share, "more than 99.9%%");
  } else {
    std::snprintf(share, sizeof share, "%.1f%%", percent);
  }
  return std::to_string(part) + " of " + std::to_string(whole) + unit + " (" + share + ")";
}

bool report_written() { return std::fflush(g_report_stream) == 0 && !std::ferror(g_report_stream); }

}  // namespace dicfit
