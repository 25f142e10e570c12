// Planning for dicpack: its input loaded and its files built by dicpack's own phases, in memory
// and without writing, going on past every limit so that each one can be measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/decode.h"
#include "dicfit/drop_reason.h"
#include "dicfit/folding.h"
#include "dicfit/options.h"
#include "dicpack/planning.h"

namespace dicfit {

// The lines after the description: line k of a plan is line k + 1 of the file.
inline constexpr size_t DescriptionLines = 1;

// One loading of a text by dicpack's phases in planning mode, and what its files would hold.
struct LegacyPlan {
  bool description_has_hash = false;                 // dicpack would stop at the description line
  std::vector<dicpack::LineFate> fates;              // the fate of every line after the description
  SpecialCharacters specials;                        // as loading left them
  std::vector<std::pair<size_t, DropReason>> stops;  // plan line -> why dicpack would stop there, by line
  std::vector<uint32_t> record_sizes;                // per entry, in load order
  std::vector<size_t> entry_lines;                   // per entry, its plan line
  size_t dictionary_file_size = 0;
  size_t last_record_offset = 0;
  size_t chunk_list_entries = 0;  // entry 0 included
  int32_t max_chunks_on_key = 0;
  std::vector<dicpack::Breach> breaches;  // every limit of the files that the text goes past
};

// Loads the text readable from `fd` with dicpack's phases in planning mode.
void load_legacy_plan(const Options& options, int fd, LegacyPlan& plan);

// Bytes of the dictionary file past the record offsets' reach, or 0.
int64_t record_offset_excess(const LegacyPlan& plan);

// Whether the plan's only problems are ones that dropping entries mends.
bool legacy_fit_can_help(const LegacyPlan& plan);

// The special characters of the plan's lines with the entries that use them.
std::vector<SpecialUse> legacy_special_uses(const LegacyPlan& plan);

// The largest records, after those of unlisted and then the least important words (by `ranks`,
// per plan line), that cover `excess` bytes: their plan lines.
std::vector<size_t> records_covering(const LegacyPlan& plan, int64_t excess, const std::vector<int64_t>& ranks);

// Runs dicpack's phases on the text readable from `fd` as dicpack runs them (without writing),
// showing none of its messages: whether dicpack converts it, no line discarded or stopping, every
// limit kept. `entries` then holds the number of its entries.
bool dicpack_accepts(const Options& options, int fd, size_t& entries);

}  // namespace dicfit
