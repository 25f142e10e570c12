// Pieces of dicfit's report shared by both plans: the report's own output stream, line lists
// (the first few and how many), lines grouped by reason, groups of lines with a remedy, example
// lines and shares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dicfit {

// A hint is given when at least this share of the lines shows its sign, and a few lines do.
inline constexpr double HintShare = 0.05;
inline constexpr size_t HintLines = 3;

// The stream the report goes to: the standard output unless an output file takes it.
void send_report_to(std::FILE* stream);

// Appends to the report, printf style.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "line 12" or "lines 12, 55, 90, 101, 230 ... (50 in all)": the first few and how many.
std::string line_list(const std::vector<size_t>& lines);

// Lines in groups by what they share (a reason, a script), the groups in order of their first line.
template <typename Key>
using LineGroups = std::vector<std::pair<Key, std::vector<size_t>>>;

// Adds `line` to the group of `key`, which begins a group at the end when it has none yet.
template <typename Key>
void add_to_group(LineGroups<Key>& groups, const Key& key, size_t line) {
  auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
  if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
  group->second.push_back(line);
}

// One group of lines with their reason: the count, the line list and a remedy.
void report_group(const std::string& what, const std::vector<size_t>& lines, const std::string& remedy);

// "1 line", "3 lines": a count and its noun (whose plural takes an "s").
std::string counted(size_t count, const std::string& noun);

// "line 12: word": an example line, by its number and word (the text before its first "#").
std::string line_example(size_t number, std::string_view line);

// "12852 of 12853 (more than 99.9%)": a part and its share of a whole (of `unit` after the whole).
std::string share_of(size_t part, size_t whole, const std::string& unit = "");

// Whether every report line reached its stream.
bool report_written();

}  // namespace dicfit
