// What a fit decided for each input line, shared by both plans (convert and dicpack): kept as it
// stood, kept with rare characters folded or its translation shortened, or dropped with a reason;
// and writing the fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dicfit/drop_reason.h"
#include "dicfit/input_text.h"
#include "dicfit/options.h"
#include "dicfit/report_text.h"

namespace dicfit {

struct FitResult {
  bool fits = false;                        // the output converts (verified by the converter's phases)
  std::vector<DropReason> reasons;          // per input line (index line - 1): why it was dropped, if it was
  std::map<size_t, std::string> folded;     // input line -> its bytes with rare characters folded (line end included)
  std::map<size_t, std::string> shortened;  // input line -> its bytes with the translation cut (line end included)
  std::vector<uint8_t> output;              // the output file's bytes
  int64_t container_drops = 0;              // entries dropped from word containers over the limit
  int64_t container_lower_bound = 0;        // fewest records and ChunkEntries covering each excess
};

// Input line `line` (from 1) as the fit writes it: folded, or shortened, or as it stands.
std::string_view fitted_line(const InputText& input, const FitResult& fit, size_t line);

// The output bytes: the byte order mark, then every kept line (folded or shortened where it was)
// in order.
std::vector<uint8_t> fitted_text(const InputText& input, const FitResult& fit);

// The input lines the fit has not dropped, in order: the input line of each line of fitted_text.
std::vector<size_t> kept_input_lines(const FitResult& fit);

// The lines the fit drops.
size_t dropped_lines(const FitResult& fit);

// The input lines with a reason, grouped by reason in order of first appearance.
LineGroups<DropReason> drops_by_reason(const FitResult& fit);

// Prints the start of a fit's report: the lines kept and dropped (`note` after their numbers), the
// lines folded, the lines shortened with the bytes that saved, and the lines dropped by reason.
void report_fit_lines(const InputText& input, const FitResult& fit, const char* note);

// Ends the run as trouble: "dicfit: WHAT PATH: " and the system's error text.
[[noreturn]] void file_trouble(const char* what, const std::string& path);

// The exit status of a plan without -o, once its report is out.
int finish_plan(bool fits);

// Writes the fit's output (when it converts) and dropped list; returns the exit status.
int write_fit(const Options& options, const InputText& input, const FitResult& fit);

}  // namespace dicfit
