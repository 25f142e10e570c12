// The limits of the legacy format that a dictionary can go past, and the breaches of them that a
// run notes.
#pragma once

#include "common/limit_breach.h"

namespace dicpack {

enum class Limit {
  word_length,         // a word of more than MaxNameLength bytes
  split_offset,        // a split offset past MaxSplitOffset
  record_offset,       // a record past MaxRecordOffset: the dictionary file is too large
  key_prefix_chunks,   // a key prefix with more than MaxChunksOnIndex chunks
  chunk_list_entries,  // a chunk list that would start past entry MaxEntryNumber
};

using Breach = LimitBreach<Limit>;
using Breaches = BreachList<Limit>;

}  // namespace dicpack
