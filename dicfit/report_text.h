// Pieces of dicfit's report shared by both plans: the report's own output stream, line lists
// (the first few and how many) and groups of lines with a remedy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dicfit {

// The stream the report goes to: the standard output unless an output file takes it.
void send_report_to(std::FILE* stream);

// Appends to the report, printf style.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "line 12" or "lines 12, 55, 90, 101, 230 ... (50 in all)": the first few and how many.
std::string line_list(const std::vector<size_t>& lines);

// One group of lines with their reason: the count, the line list and a remedy.
void report_group(const std::string& what, const std::vector<size_t>& lines, const std::string& remedy);

// Whether every report line reached its stream.
bool report_written();

}  // namespace dicfit
