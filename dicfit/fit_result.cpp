// What a fit decided for each input line, shared by both plans (convert and dicpack): kept as it
// stood, kept with rare characters folded or its translation shortened, or dropped with a reason;
// and writing the fit.
#include "dicfit/fit_result.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "common/exit_status.h"
#include "common/output_file.h"
#include "dicfit/report_text.h"

namespace dicfit {

// `folded` is searched before `shortened`, so a line found in both maps is written folded. The map
// texts carry their own line end, like input_line.
std::string_view fitted_line(const InputText& input, const FitResult& fit, size_t line) {
  for (const std::map<size_t, std::string>* rewritten : {&fit.folded, &fit.shortened}) {
    auto found = rewritten->find(line);
    if (found != rewritten->end()) return found->second;
  }
  return input_line(input, line);
}

std::vector<uint8_t> fitted_text(const InputText& input, const FitResult& fit) {
  // Starts with the bytes before the first line. That is the byte order mark when read_input_text
  // kept it apart, and nothing otherwise. Kept lines follow with their line ends, so the output's
  // lines match kept_input_lines one for one.
  std::vector<uint8_t> bytes(input.bytes.begin(),
                             input.bytes.begin() + static_cast<std::ptrdiff_t>(input.line_starts[0]));
  for (size_t line = 1; line <= line_count(input); ++line) {
    // `reasons` must hold one entry per input line, indexed by line - 1.
    if (is_dropped(fit.reasons[line - 1])) continue;
    std::string_view text = fitted_line(input, fit, line);
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  return bytes;
}

std::vector<size_t> kept_input_lines(const FitResult& fit) {
  std::vector<size_t> lines;
  // Counts over `reasons`, not the input, so the numbers run from 1 to fit.reasons.size().
  for (size_t line = 1; line <= fit.reasons.size(); ++line) {
    if (!is_dropped(fit.reasons[line - 1])) lines.push_back(line);
  }
  return lines;
}

size_t dropped_lines(const FitResult& fit) {
  return static_cast<size_t>(std::count_if(fit.reasons.begin(), fit.reasons.end(), is_dropped));
}

// One line per dropped input line: its number, a tab, the reason, a tab, the line without its
// line end.
static std::string dropped_list(const InputText& input, const FitResult& fit) {
  std::string list;
  for (size_t line = 1; line <= line_count(input); ++line) {
    const DropReason& reason = fit.reasons[line - 1];
    if (!is_dropped(reason)) continue;
    list += std::to_string(line) + "\t" + drop_reason_text(reason) + "\t";
    list += line_without_end(input, line);
    list += '\n';
  }
  return list;
}

void report_fit_lines(const InputText& input, const FitResult& fit, const char* note) {
  size_t dropped = dropped_lines(fit);
  // The kept count is the total minus the dropped. For example, 100 lines with 7 dropped print
  // "kept 93 of 100 lines, dropped 7", followed by `note`.
  report("\nFit\n  kept %zu of %zu lines, dropped %zu%s\n", line_count(input) - dropped, line_count(input), dropped,
         note);
  if (!fit.folded.empty()) {
    std::vector<size_t> folded;
    for (const auto& entry : fit.folded) folded.push_back(entry.first);
    report_group("folded rare special characters into base letters", folded, "");
  }
  std::vector<size_t> shortened;
  int64_t saved = 0;
  for (const auto& [line, text] : fit.shortened) {
    // A line that is both shortened and dropped is left out of the group and of the saved bytes.
    // Only savings that reach the output are reported.
    if (is_dropped(fit.reasons[line - 1])) continue;
    shortened.push_back(line);
    // Both sizes include the line end. For example, a 120-byte line cut to 80 adds 40 to `saved`.
    saved += static_cast<int64_t>(input_line(input, line).size() - text.size());
  }
  if (!shortened.empty()) {
    report_group("translations shortened at a sense boundary, " + std::to_string(saved) + " bytes saved", shortened,
                 "");
  }
  for (const auto& [reason, lines] : drops_by_reason(fit)) {
    report_group("dropped, " + drop_reason_text(reason), lines, "");
  }
}

void file_trouble(const char* what, const std::string& path) {
  // errno must still hold the failed call's error here, since strerror reads it. A call that may
  // set errno must not run between the failure and this one.
  trouble("dicfit: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

int finish_plan(bool fits) {
  // file_trouble does not return, so the status below is returned only after the report was
  // written.
  if (!report_written()) file_trouble("cannot write the report to", "standard output");
  return fits ? StatusSuccess : StatusNegative;
}

int write_fit(const Options& options, const InputText& input, const FitResult& fit) {
  const std::vector<uint8_t>& output = fit.output;
  // The output is written only when the fit converts. The dropped list is written whenever a path
  // for it was given, so a fit that does not convert still lists its dropped lines.
  if (fit.fits && !write_output_file(options.output, {reinterpret_cast<const char*>(output.data()), output.size()})) {
    file_trouble("cannot write", options.output);
  }
  if (!options.dropped.empty() && !write_output_file(options.dropped, dropped_list(input, fit))) {
    file_trouble("cannot write", options.dropped);
  }
  return finish_plan(fit.fits);
}

LineGroups<DropReason> drops_by_reason(const FitResult& fit) {
  LineGroups<DropReason> groups;
  std::unordered_map<uint64_t, size_t> place;
  for (size_t line = 1; line <= fit.reasons.size(); ++line) {
    const DropReason& reason = fit.reasons[line - 1];
    if (!is_dropped(reason)) continue;
    // The drop goes in the high 32 bits and the value in the low ones. For example, word_container
    // for index 22 and for index 23 make two groups, while two lines dropped for index 22 share
    // one.
    uint64_t key = static_cast<uint64_t>(reason.drop) << 32 | reason.value;
    // emplace leaves an existing key's place unchanged and sets `added` only on the key's first
    // line. That line opens a new group at the end, which keeps groups in order of first
    // appearance.
    auto [it, added] = place.emplace(key, groups.size());
    if (added) groups.push_back({reason, {}});
    groups[it->second].second.push_back(line);
  }
  return groups;
}

}  // namespace dicfit
