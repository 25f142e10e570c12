// Planning for dicpack: its input loaded by dicpack's own phases, every limit of its files
// measured, and the fit that drops what would stop or overflow it.
#pragma once

#include "dicfit/input_text.h"
#include "dicfit/options.h"
#include "dicfit/priority.h"

namespace dicfit {

// Reports the plan of `input` for dicpack and, with -o, fits it. Returns the exit status.
int plan_for_dicpack(const Options& options, const InputText& input, const PriorityList* priority);

}  // namespace dicfit
