// The accepted entries of a loaded text as the fit weighs them: the bytes each takes in its word
// container and in the translation containers, and the place of its word in the priority list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "dicfit/priority.h"

namespace dicfit {

struct FitEntry {
  int32_t record = 0;       // bytes of its word record, as last measured or estimated
  int32_t translation = 0;  // bytes of its translation
  int64_t rank = Unlisted;  // its word's place in the priority list
  size_t line = 0;          // its line in the loaded text
  int index = 0;            // the index (and word container) of its first two keys
};

// The entries in convert's record order: index after index, each in load order.
using FitEntries = std::vector<FitEntry>;

// The translation containers that the entries with `kept[e]` set fill, packed as convert packs
// them, and how far they go past the format's limits.
struct TranslationPacking {
  size_t containers = 0;
  int64_t free_bytes = 0;                 // bytes the format's containers hold beyond what is filled
  int64_t bytes[IndexCount] = {};         // bytes of each index's translations
  uint32_t spans[IndexCount] = {};        // translation containers each index spans from its base container
  int64_t index_excess[IndexCount] = {};  // bytes of an index's translations past the containers it may span
  int64_t excess = 0;                     // bytes of translations past the last container the format holds
};
TranslationPacking pack_translations(const FitEntries& entries, const std::vector<char>& kept);

inline bool translations_fit(const TranslationPacking& packing) {
  if (packing.excess > 0) return false;
  for (int64_t excess : packing.index_excess) {
    if (excess > 0) return false;
  }
  return true;
}

}  // namespace dicfit
