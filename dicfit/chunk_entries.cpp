// The ChunkEntries a word costs in its word container's header. A key slot begins a chunk where a
// word does not directly follow the slot's last word, so what a word costs depends only on the word
// before it: a word between two of one slot splits their run, and one of a slot of its own begins
// a chunk there.
#include "dicfit/chunk_entries.h"

#include "common/chunk_format.h"
#include "common/chunk_rule.h"

namespace dicfit {

using convert::WordEntry;

// Whether `a` and `b` stand in the same key slot of `level` keys.
static bool same_slot(const WordEntry& a, const WordEntry& b, int level) {
  return a.keys.count >= level && b.keys.count >= level &&
         key_slot_number(a.keys.keys, level) == key_slot_number(b.keys.keys, level);
}

bool begins_chunk(const WordEntry* previous, const WordEntry& word, int level) {
  if (word.keys.count < level) return false;
  // The slot as `previous` left it: it holds the word just before, or no word that follows.
  ChunkSlotState slot;
  if (previous != nullptr && same_slot(*previous, word, level)) {
    slot.has_words = true;
    slot.last_key_count = static_cast<uint32_t>(previous->keys.count);
  }
  ChunkStatistics unused;
  return enter_chunk_slot(slot, unused, slot.last_ordinal + 1, static_cast<uint32_t>(word.keys.count), level,
                          word.keys.keys);
}

int chunks_begun(const WordEntry* previous, const WordEntry& word) {
  int begun = 0;
  for (int level = ContainerKeyCount; level <= LongestSlotPrefix; ++level) begun += begins_chunk(previous, word, level);
  return begun;
}

std::vector<int32_t> chunk_entry_costs(const std::vector<const WordEntry*>& words) {
  size_t count = words.size();
  std::vector<int32_t> costs(count, 0);
  for (size_t k = 0; k < count; ++k) {
    const WordEntry* before = k == 0 ? nullptr : words[k - 1];
    int chunks = chunks_begun(before, *words[k]);
    if (k + 1 < count) chunks += chunks_begun(words[k], *words[k + 1]) - chunks_begun(before, *words[k + 1]);
    costs[k] = static_cast<int32_t>(ChunkEntrySize) * chunks;
  }
  return costs;
}

}  // namespace dicfit
