// What a fit decided for each input line, shared by both plans (convert and dicpack): kept as it
// stood, kept with rare characters folded, or dropped with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dicfit/input_text.h"
#include "dicfit/options.h"

namespace dicfit {

struct FitResult {
  bool fits = false;                     // the output converts (verified by the converter's phases)
  std::vector<std::string> reasons;      // per input line (index line - 1): why it was dropped; empty when kept
  std::map<size_t, std::string> folded;  // input line -> its bytes with rare characters folded (line end included)
  std::vector<uint8_t> output;           // the output file's bytes
  int64_t container_drops = 0;           // entries dropped for word containers over the limit
  int64_t container_lower_bound = 0;     // fewest records whose bytes cover each container's excess
};

// The output bytes: the byte order mark, then every kept line (folded where it was) in order.
std::vector<uint8_t> fitted_text(const InputText& input, const FitResult& fit);

// Writes `fit.output` to `path`; false (errno set) when it cannot be written.
bool write_output(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes one line per dropped input line: its number, a tab, the reason, a tab, the line
// without its line end. False (errno set) when the file cannot be written.
bool write_dropped_list(const std::string& path, const InputText& input, const FitResult& fit);

// Exit statuses: the answer is yes, the answer is no, trouble.
inline constexpr int Converts = 0;
inline constexpr int DoesNotConvert = 1;
inline constexpr int Trouble = 2;

// Prints "dicfit: WHAT PATH: " and the system's error text; returns Trouble.
int trouble(const char* what, const std::string& path);

// The exit status of a plan without -o, once its report is out.
int finish_plan(bool fits);

// Writes the fit's output (when it converts) and dropped list; returns the exit status.
int write_fit(const Options& options, const InputText& input, const FitResult& fit);

// The input lines with a reason, grouped by reason in order of first appearance.
std::vector<std::pair<std::string, std::vector<size_t>>> drops_by_reason(const FitResult& fit);

}  // namespace dicfit
