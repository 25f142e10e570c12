// The fit for convert: the part of the input that convert converts and that keeps the most
// entries, chosen by what each entry costs in the resources that limit it and measured with
// convert's own phases; rare special characters are folded or their entries dropped, and with
// --shorten long translations are cut at a sense boundary first.
#pragma once

#include "dicfit/chunk_plan.h"
#include "dicfit/fit_result.h"
#include "dicfit/input_text.h"
#include "dicfit/options.h"
#include "dicfit/priority.h"

namespace dicfit {

// Fits `input`, whose plan as it stands is `plan` (its lines numbered as the input's); the last
// build of convert's planning run must be the plan's build of every accepted line, which the fit
// takes as its first measure. `plan` is reused and then replaced by the plans of the candidates.
FitResult fit_for_convert(const Options& options, const InputText& input, ChunkPlan& plan, const PriorityList* priority,
                          ChunkMeasure& verified);

}  // namespace dicfit
