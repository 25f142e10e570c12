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

// Fits `input`, whose plan as it stands is `plan` (its lines numbered as the input's). `plan` is
// reused and then replaced by the plans of the candidates.
FitResult fit_for_convert(const Options& options, const InputText& input, ChunkPlan& plan, const PriorityList* priority,
                          ChunkMeasure& verified);

// The excess of a word container over the limit (a breach of Limit::word_container_size in the
// last build), covered by its largest records: the fewest entries any fit must drop for it
// (prefix sharing aside), and their lines, largest first.
std::vector<size_t> largest_records_covering(const convert::Breach& breach);

// The longest translations of index `index` (of all indexes when it is -1) in the last build that
// cover `bytes`: their lines, longest first.
std::vector<size_t> longest_translations_covering(int index, int64_t bytes);

// The key slots of more than MaxChunksOnSlot chunks in a build, by index and slot.
std::vector<const convert::Breach*> crowded_key_slots(const ChunkMeasure& measure);

}  // namespace dicfit
