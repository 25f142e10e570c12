// Key index: the 73 key slots of every index (its 2-, 3- and 4-key prefixes), the chunks they are
// cut into, and the word container headers that carry them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_rule.h"
#include "common/key_sequence.h"
#include "convert/word_index.h"

namespace convert {

inline constexpr int SlotsPerIndex = 73;               // slot 0, eight level-3 slots, 64 level-4 slots
inline constexpr int MaxChunksOnSlot = 255;            // the index chunk stores the largest count in one byte
inline constexpr int32_t FirstChunkEntryOffset = 150;  // base container, 73 slot offsets, end offset

struct KeySlot {
  ChunkSlotState chunk;                      // last ordinal, chunk length and count, last key count
  std::vector<int32_t> chunk_offsets;        // per chunk: record offset of its first word in the record area
  std::vector<uint32_t> chunk_translations;  // per chunk: relative TranslationRef of its first word
};

struct KeyIndex {
  std::vector<KeySlot> slots = std::vector<KeySlot>(IndexCount * SlotsPerIndex);
};

extern KeyIndex g_key_index;

// Slot `slot` (0 to 72) of index `index`.
KeySlot& key_slot(int index, int slot);

// Enters the word with `ordinal` in index `index` into the slot of its first `nkeys` keys (2, 3 or
// 4). Returns whether a new chunk began there; the chunk then starts at `record_offset`, and its
// ChunkEntry points to the translation `relative_ref`.
bool addidx(int index, const KeySequence& keys, int key_count, int nkeys, int32_t record_offset,
            uint32_t relative_ref, int32_t ordinal);

// Prints the chunk statistics lines: total chunks, base words, the longest chunk with its keys,
// max chunks on index and corrected chunks.
void print_chunk_statistics();

// Puts the header (base container number, slot offsets, ChunkEntries) in front of the record area
// of every container whose index has words. A container over MaxContainerSize ends the run.
void assemble_container_headers();

}  // namespace convert
