// Dropping entries from a build for convert: the lines a fit keeps and why it drops the others,
// and the drops that bring a build within the limits of word containers, key slots and
// translation containers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dicfit/chunk_plan.h"
#include "dicfit/drop_reason.h"
#include "dicfit/fit_entries.h"

namespace dicfit {

// The lines a fit works on: which ones it keeps and why it drops the others (by line of the loaded
// text).
struct LineChoice {
  std::vector<char> kept;
  std::vector<DropReason> reasons;

  void drop(size_t line, DropReason reason) {
    kept[line - 1] = 0;
    reasons[line - 1] = reason;
  }
};

size_t kept_lines(const LineChoice& lines);

// The entries of `entries` whose lines are kept.
std::vector<char> kept_entries(const FitEntries& entries, const LineChoice& lines);

// The excess of a word container over the limit (a breach of Limit::word_container_size in the
// last build), covered by its largest records: their lines, largest first.
std::vector<size_t> largest_records_covering(const convert::Breach& breach);

// The fewest entries a fit must drop for the excess of a word container over the limit in the
// last build: no fewer entries save as many bytes in their records and ChunkEntries, while the
// records keep the prefixes they share in that build.
size_t fewest_drops_covering(const convert::Breach& breach);

// The longest translations of index `index` (of all indexes when it is -1) in the last build that
// cover `bytes`: their lines, longest first.
std::vector<size_t> longest_translations_covering(int index, int64_t bytes);

// The key slots of more than MaxChunksOnSlot chunks in a build, by index and slot.
std::vector<const convert::Breach*> crowded_key_slots(const ChunkMeasure& measure);

// What dropping each word of the last build saves in its word container (its record and the
// ChunkEntries it costs, less what the next record grows when it follows the word before
// instead), per index in the build's order; `lines` are the lines built.
void container_savings(const LineChoice& lines, std::vector<int32_t> (&savings)[IndexCount]);

// Drops, after a build that goes past the limits of word containers or key slots, the entries that
// cover each excess: in a word container those that save the most (their records and the
// ChunkEntries they cost), in a crowded key slot the words of its smallest chunks; unlisted entries
// first, then the least important (`ranks`, per line). Returns whether it dropped anything.
bool drop_for_word_containers(const ChunkMeasure& measure, const std::vector<int64_t>& ranks, LineChoice& lines);

// Drops the longest translations until the kept ones pack into the translation containers the
// format holds: of each index past its containers, then of all. The packing is convert's own
// rule, so this needs no build.
void drop_for_translations(const FitEntries& entries, LineChoice& lines);

}  // namespace dicfit
