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

std::vector<int32_t> chunk_entry_costs(const std::vector<const WordEntry*>& words, const std::vector<char>& kept) {
  size_t count = words.size();
  std::vector<const WordEntry*> before(count, nullptr);  // the nearest kept word before each
  const WordEntry* last = nullptr;
  for (size_t k = 0; k < count; ++k) {
    before[k] = last;
    if (kept[k]) last = words[k];
  }
  std::vector<int32_t> costs(count, 0);
  const WordEntry* after = nullptr;  // the nearest kept word after the one weighed
  for (size_t k = count; k-- > 0;) {
    int chunks = chunks_begun(before[k], *words[k]);
    if (after != nullptr) chunks += chunks_begun(words[k], *after) - chunks_begun(before[k], *after);
    costs[k] = static_cast<int32_t>(ChunkEntrySize) * chunks;
    if (kept[k]) after = words[k];
  }
  return costs;
}

}  // namespace dicfit
