// The report for convert: summary, discarded lines, hints, special characters, the word container
// table, the translation containers and every problem with its lines and a remedy.
#pragma once

#include "dicfit/chunk_plan.h"
#include "dicfit/fit_result.h"
#include "dicfit/input_text.h"
#include "dicfit/options.h"

namespace dicfit {

// Prints the plan of the input as it stands, measured as `measure` (a build of every accepted
// word). Returns whether convert converts the input as it stands.
bool report_chunk_plan(const Options& options, const InputText& input, const ChunkPlan& plan,
                       const ChunkMeasure& measure);

// Prints what the fit kept and dropped, and whether its output converts.
void report_chunk_fit(const InputText& input, const FitResult& fit, const ChunkMeasure& verified);

}  // namespace dicfit
