// The key index in the word container headers: which words begin chunks in which slots, the
// ChunkEntries and slot offsets, the chunk statistics and the limits of slots and containers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "convert/run_state.h"
#include "tests/convert/record_loop_support.h"

using namespace convert;

namespace {

// Builds index 0 (or whichever index the words select) from `words`, each with a 1-byte
// translation, and returns its container as read back.
ReadContainer build_single_index(const std::vector<std::string>& words, int index = 0) {
  start_test_run();
  for (const std::string& word : words) add_test_word(word, "t");
  PhaseResult result = build_containers();
  EXPECT_TRUE(result.completed) << result.messages;
  return read_built_container(index);
}

}  // namespace

TEST(KeyIndex, TwoKeyWordsOnlyGiveOneChunkAnd154ByteHeader) {
  ReadContainer view = build_single_index({"ab", "ba", "ca"});
  Bytes container = word_container_bytes(0);
  EXPECT_EQ(view.header_size, 154u);
  ASSERT_EQ(view.slot_entries[0].size(), 1u);
  EXPECT_EQ(view.slot_entries[0][0].record_offset, 154u);
  for (int s = 1; s <= 72; ++s) EXPECT_EQ(get_le16(&container[2 + 2 * static_cast<size_t>(s)]), 154u) << "slot " << s;
  EXPECT_EQ(get_le16(&container[148]), 154u);
  EXPECT_EQ(g_run.stats.chunks.total_chunks, 1);
}

TEST(KeyIndex, FirstWordWithFourKeysBeginsThreeChunksAtHeaderSize) {
  ReadContainer view = build_single_index({"abcd", "abce"});
  EXPECT_EQ(view.header_size, 150u + 3 * 4);
  // Keys 2 2 2 3: slot 0, slot 2 - 1 = 1, slot 9 + 0 * 8 + 1 = 10.
  for (int slot : {0, 1, 10}) {
    ASSERT_EQ(view.slot_entries[slot].size(), 1u) << "slot " << slot;
    EXPECT_EQ(view.slot_entries[slot][0].record_offset, view.header_size);
  }
  // abce (keys 2 2 2 3 too) continues all three chunks.
  EXPECT_EQ(g_run.stats.chunks.total_chunks, 3);
  EXPECT_EQ(translations_of(view), (std::vector<std::string>{"t", "t"}));
}

TEST(KeyIndex, ChunksBegunByTheTwoRules) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    std::map<int, size_t> chunks_per_slot;
    int corrected;
    std::vector<int> prefixes;  // per record
  } cases[] = {
      // Key counts 2, 5, 2, 5, 2: each later two-key word follows a longer one in slot 0.
      {"prefix-only words after longer ones",
       {"ab", "abcad", "ac", "accad", "ca"},
       {{0, 3}, {1, 2}, {9, 2}},
       2,
       {0, 0, 0, 0, 0}},
      // The three-key word follows a four-key word with the same third key in slot 1.
      {"three keys after four", {"abcd", "abc"}, {{0, 1}, {1, 2}, {10, 1}}, 1, {0, 0}},
      // The three-key word is the first of slot 1 after a two-key word: rule a, not corrected.
      {"three keys after two", {"ab", "abc"}, {{0, 1}, {1, 1}}, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading it back checks every ChunkEntry on a record that decodes alone.
    ReadContainer view = build_single_index(c.words);
    std::map<int, size_t> chunks_per_slot;
    size_t total = 0;
    for (int s = 0; s < 73; ++s) {
      if (!view.slot_entries[s].empty()) chunks_per_slot[s] = view.slot_entries[s].size();
      total += view.slot_entries[s].size();
    }
    EXPECT_EQ(chunks_per_slot, c.chunks_per_slot);
    EXPECT_EQ(g_run.stats.chunks.total_chunks, static_cast<int>(total));
    EXPECT_EQ(g_run.stats.chunks.corrected_chunks, c.corrected);
    std::vector<int> prefixes;
    for (const ReadRecord& record : view.records) prefixes.push_back(record.prefix);
    EXPECT_EQ(prefixes, c.prefixes);
  }
}

TEST(KeyIndex, SlotHolds255ChunksAndStopsAtThe256th) {
  for (int chunks : {255, 256}) {
    SCOPED_TRACE(chunks);
    start_test_run();
    // Every "ab" after the first follows the longer "abc" and begins a chunk in slot 0.
    for (int i = 0; i < chunks; ++i) {
      if (i > 0) add_test_word("abc", "t");
      add_test_word("ab", "t");
    }
    PhaseResult result = build_containers();
    if (chunks == 255) {
      ASSERT_TRUE(result.completed) << result.messages;
      EXPECT_EQ(g_run.stats.chunks.max_chunks_on_index, 255);
      EXPECT_EQ(read_built_container(0).slot_entries[0].size(), 255u);
    } else {
      EXPECT_FALSE(result.completed);
      EXPECT_EQ(result.messages, "fatal: number of chunks on key exceeds 255\n");
    }
  }
}

TEST(KeyIndex, ChunkStatisticsKeepTheFirstLongestChunk) {
  const struct {
    std::vector<std::string> words;
    std::string messages;
  } cases[] = {
      {{"ab", "ac", "ad", "ae"},
       "Total 2 chunks\nNumber of base words = 2\nMax chunk length = 2 (key=22)\nMax chunks on index = 1\n"
       "Corrected chunks = 0\n"},
      {{"ab", "ac", "ad", "ae", "af"},
       "Total 2 chunks\nNumber of base words = 2\nMax chunk length = 3 (key=23)\nMax chunks on index = 1\n"
       "Corrected chunks = 0\n"},
  };
  for (const auto& c : cases) {
    start_test_run();
    for (const std::string& word : c.words) add_test_word(word, "t");
    PhaseResult result = build_containers();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.messages.starts_with(c.messages)) << result.messages;  // the size statistics follow
  }
}

// Index `first` + 28 keyless digits, 897 times more (records of 18 bytes, sharing 14), then a
// word of `last_length` bytes beginning with `last` that shares nothing. With a last word of 20
// bytes the container takes 154 + 32 + 897 * 18 + 22 + 2 = MaxContainerSize bytes.
void fill_index(const std::string& first, const std::string& last, int last_length, int repeats = 898) {
  const std::string digits = "0123456789012345678901234567890";
  for (int i = 0; i < repeats; ++i) add_test_word(first + digits.substr(0, 28), "t");
  add_test_word(last + digits.substr(0, static_cast<size_t>(last_length - 2)), "t");
}

TEST(KeyIndex, WordContainerOfMaximumSizePassesAndOneByteMoreStops) {
  const struct {
    std::string first, last;
    int index;
    int last_length;
    std::string fatal_message;  // empty: the run goes on
  } cases[] = {
      {"ab", "ba", 0, 20, ""},
      {"ab", "ba", 0, 21, "fatal: word container for index 22 exceeds maximum container size\n"},
      {"wx", "xw", 63, 20, ""},
      {"wx", "xw", 63, 21, "fatal: word container for index 99 exceeds maximum container size\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + std::to_string(c.last_length));
    start_test_run();
    fill_index(c.first, c.last, c.last_length);
    PhaseResult result = build_containers();
    if (c.fatal_message.empty()) {
      ASSERT_TRUE(result.completed) << result.messages;
      EXPECT_EQ(word_container_bytes(c.index).size(), static_cast<size_t>(MaxContainerSize));
      EXPECT_EQ(g_run.stats.max_word_container_size, MaxContainerSize);
      EXPECT_EQ(read_built_container(c.index).records.size(), 899u);
    } else {
      EXPECT_FALSE(result.completed);
      // The chunk statistics come first; the size check follows them.
      EXPECT_EQ(result.messages, "Total 1 chunks\nNumber of base words = 2\nMax chunk length = 899 (key=" +
                                     std::to_string(c.index / 8 + 2) + std::to_string(c.index % 8 + 2) +
                                     ")\nMax chunks on index = 1\nCorrected chunks = 0\n" + c.fatal_message);
    }
  }
}

TEST(KeyIndex, RecordsPastTheContainerBufferStopAtTheSizeCheck) {
  start_test_run();
  fill_index("ab", "ba", 20, 1500);  // about 27000 bytes of records in index 0
  fill_index("ad", "bd", 20, 1500);  // and in index 1
  PhaseResult result = build_containers();
  EXPECT_FALSE(result.completed);
  EXPECT_NE(result.messages.find("Corrected chunks = 0\n"), std::string::npos);
  EXPECT_TRUE(result.messages.ends_with(
      "Corrected chunks = 0\nfatal: word container for index 22 exceeds maximum container size\n"))
      << result.messages;
}
