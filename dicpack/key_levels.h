// The five key levels: for every prefix of 1 to 5 keys, the chunks of consecutive word records
// that begin with it, and the chunk statistics.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_rule.h"
#include "common/legacy_format.h"

namespace dicpack {

// One prefix of a key level.
struct LevelSlot {
  ChunkSlotState chunks;             // last word, chunk length, chunk count, last key count
  std::vector<uint32_t> chunk_list;  // record offset of the first word of each chunk, in order
  uint32_t entry_number = 0;         // where the chunk list starts in the chunk-list area
};

// Level L (1 to 5) is `levels[L - 1]`, with 8^L slots numbered by `level_slot_number`.
struct KeyLevels {
  std::vector<LevelSlot> levels[KeyLevelCount];
};

// Creates the five levels with every slot empty.
void create_key_levels();

// Enters word `word_number` (record at `record_offset`, `key_count` keys) into the slot of its
// first `level` keys, starting a new chunk there when the chunk rule asks for one.
void add_to_level(int level, const uint16_t* keys, uint32_t record_offset, int32_t word_number, int key_count);

// Number of slots of `deeper` whose whole chunk list equals the last entries of the chunk list
// of some slot of `upper`, the level one key shorter.
int32_t count_reusable_chunks(const std::vector<LevelSlot>& deeper, const std::vector<LevelSlot>& upper);

// Counts the reusable chunks of levels 2 to 5 into the run statistics.
void count_all_reusable_chunks();

}  // namespace dicpack
