// The rounds of the fit's choice for convert: choosing by cost (selection.h), building the choice
// with convert's phases, learning what its records really take, and choosing again; then a repair
// that drops what still goes over.
#pragma once

#include <cstdint>
#include <vector>

#include "dicfit/chunk_drops.h"
#include "dicfit/chunk_plan.h"

namespace dicfit {

// Chooses the lines to keep among those with `lines.kept` set (every accepted line, in the last
// build, measured as `all`): a few rounds of choosing with the costs learned from the last build
// and building the choice; then the last choice is repaired until it is within every limit, and the
// one that keeps the most of those within the limits wins. `ranks` holds the priority rank of
// every line. Returns whether one is within every limit.
bool choose_lines(const std::vector<int64_t>& ranks, const ChunkMeasure& all, LineChoice& lines);

}  // namespace dicfit
