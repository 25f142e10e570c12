// The fit for dicpack: the largest part of the input that dicpack converts, found by dropping (or
// folding) what would stop or overflow it, with dicpack's own phases measuring each candidate.
#pragma once

#include <cstddef>

#include "dicfit/fit_result.h"
#include "dicfit/input_text.h"
#include "dicfit/legacy_plan.h"
#include "dicfit/options.h"
#include "dicfit/priority.h"

namespace dicfit {

// Fits `input`, whose plan as it stands is `plan`; `plan` is replaced by the plans of the
// candidates. `entries` receives the number of entries of an output that converts.
FitResult fit_for_dicpack(const Options& options, const InputText& input, LegacyPlan& plan,
                          const PriorityList* priority, size_t& entries);

}  // namespace dicfit
