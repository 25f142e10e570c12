// The chunk rule both converters use for their key slots: when a word entered into a slot begins a
// new chunk, and the chunk statistics that go with it.
#pragma once

#include <cstdint>

// One key slot's chunk state (a slot collects the words of one key prefix).
struct ChunkSlotState {
  bool has_words = false;
  int32_t last_ordinal = 0;  // ordinal (word number) of the last word entered
  int32_t chunk_length = 0;  // words in the newest chunk
  int32_t chunk_count = 0;
  uint32_t last_key_count = 0;  // key count of the last word entered
};

struct ChunkStatistics {
  int32_t total_chunks = 0;
  int32_t corrected_chunks = 0;     // chunks begun only because a prefix-only word followed a longer one
  int32_t max_chunks_on_index = 0;  // largest chunk count of one slot
  int32_t max_chunk_length = 0;
  int32_t longest_chunk_key_count = 0;  // level of the slot where max_chunk_length was reached
  uint16_t longest_chunk_keys[5] = {};  // the first longest_chunk_key_count keys of that word
};

// Enters the word with `ordinal`, `key_count` keys and `keys` into a slot of level `level` (the
// number of keys in the slot's prefix). A new chunk begins when the word does not directly follow
// the slot's last word, or when it consists of the prefix alone (key_count == level) and follows
// a word with more keys. Updates the statistics (ties keep the first longest chunk) and returns
// whether a new chunk began; the caller then records where that chunk starts.
inline bool enter_chunk_slot(ChunkSlotState& slot, ChunkStatistics& stats, int32_t ordinal, uint32_t key_count,
                             int level, const uint16_t* keys) {
  bool not_following = !slot.has_words || ordinal != slot.last_ordinal + 1;
  bool prefix_after_longer = key_count == static_cast<uint32_t>(level) && slot.last_key_count > key_count;
  bool new_chunk = not_following || prefix_after_longer;
  if (new_chunk) {
    slot.chunk_length = 0;
    stats.total_chunks += 1;
    if (!not_following) stats.corrected_chunks += 1;
    slot.chunk_count += 1;
    if (slot.chunk_count > stats.max_chunks_on_index) stats.max_chunks_on_index = slot.chunk_count;
  }
  slot.has_words = true;
  slot.last_ordinal = ordinal;
  slot.last_key_count = key_count;
  slot.chunk_length += 1;
  if (slot.chunk_length > stats.max_chunk_length) {
    stats.max_chunk_length = slot.chunk_length;
    stats.longest_chunk_key_count = level;
    for (int i = 0; i < level; ++i) stats.longest_chunk_keys[i] = keys[i];
  }
  return new_chunk;
}

// The chunk statistics lines both converters print after their totals: the longest chunk with the
// keys of its prefix, the most chunks on one slot, and the corrected chunks.
void print_chunk_shape(const ChunkStatistics& stats);
