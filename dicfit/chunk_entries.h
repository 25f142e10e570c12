// The ChunkEntries a word costs in its word container's header: which chunks it begins after the
// word before it, by convert's chunk rule, and what keeping or dropping it changes there.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/word_index.h"

namespace dicfit {

// Whether `word` begins a chunk in its key slot of `level` keys when it follows `previous` in its
// word container (nullptr when it comes first).
bool begins_chunk(const convert::WordEntry* previous, const convert::WordEntry& word, int level);

// The chunks that `word` begins in its key slots (of 2, 3 and 4 keys) when it follows `previous`
// in its word container (nullptr when it comes first). A word that begins none continues the
// chunks of the word before it and shares its prefix with it.
int chunks_begun(const convert::WordEntry* previous, const convert::WordEntry& word);

// The ChunkEntry bytes each of `words` (one index's words, in their order) costs beside the words
// with `kept[k]` set: for a kept word what dropping it saves, for another what keeping it adds.
// Either is the chunks it begins after the kept word before it and those the kept word after it
// then begins, less those that word begins after the kept word before.
std::vector<int32_t> chunk_entry_costs(const std::vector<const convert::WordEntry*>& words,
                                       const std::vector<char>& kept);

}  // namespace dicfit
