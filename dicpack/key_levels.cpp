// The five key levels: for every prefix of 1 to 5 keys, the chunks of consecutive word records
// that begin with it, and the chunk statistics.
#include "dicpack/key_levels.h"

#include <algorithm>

#include "dicpack/run_state.h"

namespace dicpack {

void create_key_levels() {
  for (int level = 1; level <= KeyLevelCount; ++level) {
    g_run.key_levels.levels[level - 1].assign(level_slot_count(level), LevelSlot{});
  }
}

void add_to_level(int level, const uint16_t* keys, uint32_t record_offset, int32_t word_number, int key_count) {
  LevelSlot& slot = g_run.key_levels.levels[level - 1][level_slot_number(keys, level)];
  if (enter_chunk_slot(slot.chunks, g_run.stats.chunks, word_number, static_cast<uint32_t>(key_count), level, keys)) {
    slot.chunk_list.push_back(record_offset);
  }
}

// Every entry of a chunk list is the record offset of a word entered into that slot, and each
// word has its own record offset and enters exactly one slot per level. So the last entry of a
// deeper slot's list (a word whose prefix is the deeper slot's keys) can only stand in the list
// of the slot one key shorter, its parent: the parent is the only slot worth comparing with,
// which makes the count linear in the number of chunks instead of slots times slots.
int32_t count_reusable_chunks(const std::vector<LevelSlot>& deeper, const std::vector<LevelSlot>& upper) {
  int32_t reusable = 0;
  for (size_t slot_number = 0; slot_number < deeper.size(); ++slot_number) {
    const std::vector<uint32_t>& list = deeper[slot_number].chunk_list;
    const std::vector<uint32_t>& parent = upper[slot_number / 8].chunk_list;
    if (list.empty() || parent.size() < list.size()) continue;
    if (std::equal(list.begin(), list.end(), parent.end() - static_cast<std::ptrdiff_t>(list.size()))) reusable += 1;
  }
  return reusable;
}

void count_all_reusable_chunks() {
  const KeyLevels& key_levels = g_run.key_levels;
  for (int level = 1; level < KeyLevelCount; ++level) {
    g_run.stats.reusable_chunks += count_reusable_chunks(key_levels.levels[level], key_levels.levels[level - 1]);
  }
}

}  // namespace dicpack
