// The ChunkEntries a word costs in its word container's header: which chunks it begins after the
// word before it, by convert's chunk rule, and what dropping it changes there.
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

// What dropping each of `words` (one index's words in a build, in their order) saves in
// ChunkEntry bytes: the chunks it begins after the word before it and those the word after it
// then begins, less those that word would begin after the word before.
std::vector<int32_t> chunk_entry_costs(const std::vector<const convert::WordEntry*>& words);

}  // namespace dicfit
