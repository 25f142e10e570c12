// The report for dicpack: summary, discarded lines, hints, special characters, the sizes of both
// files and every problem with its lines and a remedy; and what the fit kept and dropped.
#pragma once

#include <cstddef>

#include "dicfit/fit_result.h"
#include "dicfit/input_text.h"
#include "dicfit/legacy_plan.h"
#include "dicfit/options.h"

namespace dicfit {

// Prints the plan of the input as it stands. Returns whether dicpack converts it.
bool report_legacy_plan(const Options& options, const InputText& input, const LegacyPlan& plan);

// Prints what the fit kept and dropped, and whether its output (of `entries` entries) converts.
void report_legacy_fit(const InputText& input, const FitResult& fit, size_t entries);

}  // namespace dicfit
