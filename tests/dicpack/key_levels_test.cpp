// Key levels in-process: the reusable-chunk count against the plain search over every pair of
// slots, and the limits of the chunk-list area at their boundaries.
#include "dicpack/key_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "dicpack/index_file.h"
#include "dicpack/run_state.h"
#include "tests/support/program_run.h"

using namespace dicpack;

namespace {

// The count as first described: for each deeper slot with chunks, search all slots one level up
// for one whose last entries equal the deeper slot's whole list.
int32_t reusable_by_search(const std::vector<LevelSlot>& deeper, const std::vector<LevelSlot>& upper) {
  int32_t reusable = 0;
  for (const LevelSlot& slot : deeper) {
    size_t k = slot.chunk_list.size();
    if (k == 0) continue;
    for (const LevelSlot& candidate : upper) {
      size_t m = candidate.chunk_list.size();
      if (m < k) continue;
      bool same = true;
      for (size_t i = 0; i < k; ++i) same = same && candidate.chunk_list[m - k + i] == slot.chunk_list[i];
      if (same) {
        reusable += 1;
        break;
      }
    }
  }
  return reusable;
}

// Enters `words` random words the way the record builder does: record offsets rise, word
// numbers count up, each word at levels 1 to min(key count, 5). Keys come from a few values so
// that prefixes repeat, in stretches and alone.
void enter_random_words(std::mt19937& random, int words, int distinct_keys) {
  std::uniform_int_distribution<int> key(2, 1 + distinct_keys);
  std::uniform_int_distribution<int> key_count(1, 7);
  std::uniform_int_distribution<int> repeat(0, 3);
  uint32_t offset = 100;
  uint16_t keys[10] = {};
  int count = 0;
  for (int word = 0; word < words; ++word) {
    if (word == 0 || repeat(random) != 0) {  // otherwise the previous word again, which joins its chunks
      count = key_count(random);
      for (int i = 0; i < count; ++i) keys[i] = static_cast<uint16_t>(key(random));
    }
    for (int level = 1; level <= std::min(count, KeyLevelCount); ++level)
      add_to_level(level, keys, offset, word, count);
    offset += 6 + static_cast<uint32_t>(word % 5);
  }
}

TEST(DicpackKeyLevels, ReusableCountEqualsTheSearchOverAllSlots) {
  int32_t reusable_seen = 0, not_reusable_seen = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    start_run(*legacy_layout_by_code("er"));
    create_key_levels();
    enter_random_words(random, 50 + static_cast<int>(seed) * 40, 2 + static_cast<int>(seed % 4));
    for (int level = 1; level < KeyLevelCount; ++level) {
      const auto& deeper = g_run.key_levels.levels[level];
      const auto& upper = g_run.key_levels.levels[level - 1];
      int32_t expected = reusable_by_search(deeper, upper);
      ASSERT_EQ(count_reusable_chunks(deeper, upper), expected) << "seed " << seed << " level " << level + 1;
      int32_t with_chunks = 0;
      for (const LevelSlot& slot : deeper) with_chunks += slot.chunk_list.empty() ? 0 : 1;
      reusable_seen += expected;
      not_reusable_seen += with_chunks - expected;
    }
  }
  EXPECT_GT(reusable_seen, 100);
  EXPECT_GT(not_reusable_seen, 100);
}

// Gives `slots` slots of level 5, from slot 0 on, `chunks` chunks each (words that never follow
// each other), then builds the chunk-list area. Returns the limit it goes past, if any.
std::optional<Limit> area_breach(int slots, int chunks, int extra_in_slot_0 = 0) {
  start_run(*legacy_layout_by_code("er"));
  create_key_levels();
  int32_t word = 0;
  auto enter = [&](int slot_number) {
    uint16_t keys[5];
    for (int i = 4, rest = slot_number; i >= 0; --i, rest /= 8) keys[i] = static_cast<uint16_t>(rest % 8 + 2);
    add_to_level(5, keys, static_cast<uint32_t>(word) * 10, word, 5);
    word += 2;
  };
  for (int c = 0; c < chunks; ++c) {
    for (int s = 0; s < slots; ++s) enter(s);
  }
  for (int c = 0; c < extra_in_slot_0; ++c) enter(0);
  try {
    build_chunk_list_area();
  } catch (const BreachStop&) {}
  const Breach* breach = first_breach(g_run.breaches);
  if (breach == nullptr) return std::nullopt;
  return breach->limit;
}

TEST(DicpackKeyLevels, ChunkListAreaLimits) {
  // 32,767 slots of 2 entries after entry 0: the last slot's list starts at entry 65,535 and runs
  // past it, which its start entry number can still name.
  EXPECT_EQ(area_breach(32768, 2), std::nullopt);
  EXPECT_EQ(g_run.key_levels.levels[4][32767].entry_number, 65535u);
  EXPECT_EQ(g_run.chunk_list_area.bytes.size(), 3u * 65537);
  EXPECT_EQ(area_breach(32768, 2, 1), Limit::chunk_list_entries);  // one entry more moves it to 65,536

  EXPECT_EQ(area_breach(1, 1019), std::nullopt);
  EXPECT_EQ(g_run.chunk_list_area.bytes.size(), 3u * 1020);
  EXPECT_EQ(area_breach(1, 1020), Limit::key_prefix_chunks);
}

}  // namespace
