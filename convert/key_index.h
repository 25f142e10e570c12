// Key index: the 73 key slots of every index (its 2-, 3- and 4-key prefixes), the chunks they are
// cut into, and the word container headers that carry them.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/chunk_rule.h"
#include "common/key_sequence.h"
#include "convert/word_index.h"

namespace convert {

struct KeySlot {
  ChunkSlotState chunk;  // last ordinal, chunk length and count, last key count
  // Per chunk, its first word: record offset in the record area (the header size is added when
  // the header is assembled), translation offset and container delta.
  std::vector<ChunkEntry> chunk_entries;
};

struct KeyIndex {
  std::vector<KeySlot> slots = std::vector<KeySlot>(IndexCount * SlotsPerIndex);
};

// Slot `slot` (0 to 72) of index `index`.
KeySlot& key_slot(int index, int slot);

// Chunks of all key slots of index `index`: the ChunkEntries of its container header.
int32_t container_chunk_count(int index);

// Enters the word with `ordinal` in index `index` into the slot of its first `nkeys` keys (2, 3 or
// 4). Returns whether a new chunk began there; the chunk then starts at `record_offset`, and its
// ChunkEntry points to the translation `relative_ref`. A slot's 256th chunk is a limit breach, for
// the dictionary line `line`.
bool addidx(int index, const KeySequence& keys, int key_count, int nkeys, int32_t record_offset,
            TranslationRef relative_ref, int32_t ordinal, int64_t line);

// Bytes of the header of container `index`: the fixed part and a ChunkEntry per chunk.
int32_t container_header_size(int index);

// Puts the header (base container number, slot offsets, ChunkEntries) in front of the record area
// of every container whose index has words. A container over MaxContainerSize is a limit breach;
// a planning run leaves the header of an index with a breach unassembled.
void assemble_container_headers();

}  // namespace convert
