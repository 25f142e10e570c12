// The index file: header, layout and special character tables, the five level tables, the
// chunk-list area, the chunk statistics and the limits of the format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "tests/dicpack/dicpack_run.h"

namespace {

// The chunk statistics lines as printed after "done\n" of the reusable-chunk search.
std::string chunk_report(const DicpackRun& run) {
  // Returns the text between the end of the search line and the dictionary progress line. When
  // either line is missing it returns all of standard error, so a failed match shows everything.
  const std::string& err = run.result.err;
  size_t start = err.find("searching for reusable chunks... done\n");
  size_t end = err.find("Writing dictionary file");
  if (start == std::string::npos || end == std::string::npos) return err;
  start += std::string("searching for reusable chunks... done\n").size();
  return err.substr(start, end - start);
}

// Offsets stored at 32 and 40 to 56 for S special characters.
void expect_table_offsets(const std::string& index, size_t s) {
  // Offset 12 holds 320 only when there are special characters, since their table follows the
  // 256-byte layout table stored at 64. Offset 32 holds the start of the chunk-list area.
  EXPECT_EQ(le_at(index, 12, 4), s > 0 ? 320u : 0u);
  EXPECT_EQ(le_at(index, 32, 4), LegacyIndexFixedSize + 2 * s);
  EXPECT_EQ(le_at(index, 36, 4), 64u);
  const uint32_t level_offsets[] = {320, 336, 464, 1488, 9680};
  // Level n has 8^n two-byte slots, so the tables take 16, 128, 1024, 8192 and 65,536 bytes from
  // 320 and end at 75,216. All of them move by 2 bytes per special character.
  for (int level = 0; level < 5; ++level) EXPECT_EQ(le_at(index, 40 + 4 * level, 4), level_offsets[level] + 2 * s);
  EXPECT_EQ(le_at(index, 60, 4), 0u);
}

// A chunk-list entry: the low 24 bits of a record offset, the top bit marking a list's end.
std::string entry(uint32_t record_offset, bool last) {
  // The low 24 bits are stored little-endian, with 0x80 or'ed into the third byte for the last
  // entry of a list.
  return {static_cast<char>(record_offset), static_cast<char>(record_offset >> 8),
          static_cast<char>((record_offset >> 16) | (last ? 0x80 : 0))};
}

// A line without "#" is discarded, leaving no words. The index is then the 75,216-byte fixed part
// plus the three zero bytes of entry 0.
TEST(DicpackIndexFile, EmptyDictionary) {
  DicpackRun run = run_dicpack("er", "d\nno number sign\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.index.size(), 75219u);
  // Bytes 2 to 5 hold the word count, which is 0 here.
  EXPECT_EQ(run.index.substr(0, 12), std::string("\x02\x00\x00\x00\x00\x00\x00\x02\x05\x03\x00\x01", 12));
  // The direction name sits at 16, zero-padded to 16 bytes.
  EXPECT_EQ(run.index.substr(16, 16), std::string("en-ru") + std::string(11, '\0'));
  expect_table_offsets(run.index, 0);
  EXPECT_EQ(run.index.substr(64, 256), std::string(LayoutTable1.begin(), LayoutTable1.end()));
  // Every level slot is 0 when no word was entered.
  EXPECT_EQ(run.index.substr(320), std::string(75219 - 320, '\0')) << "level tables and entry 0";
  EXPECT_EQ(chunk_report(run),
            "Total 0 chunks, 0 reusable\nMax chunk length = 0 (key=)\nMax chunks on index = 0\nCorrected chunks = 0\n");
}

// cat has keys 2 2 8, so it enters levels 1 to 3. Each level's slot stores the number of the entry
// where its list starts, and entry 0 holds zeros.
TEST(DicpackIndexFile, SingleWordStartsAChunkAtEachLevel) {
  DicpackRun run = run_dicpack("er", "d\ncat#x\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  uint32_t cat = help_record_length(run);
  ASSERT_EQ(run.index.size(), index_file_size(0, 4));
  EXPECT_EQ(le_at(run.index, 2, 4), 1u);
  EXPECT_EQ(run.index.substr(LegacyIndexFixedSize),
            std::string(3, '\0') + entry(cat, true) + entry(cat, true) + entry(cat, true));

  // A level-n slot index reads the keys minus 2 as base-8 digits: 2 2 8 gives 0 * 64 + 0 * 8 + 6 =
  // 6. The level 3 table starts 144 bytes after 320.
  std::string expected_levels(LegacyIndexFixedSize - 320, '\0');
  expected_levels[0] = 1;            // level 1, slot 0 (key 2)
  expected_levels[16] = 2;           // level 2, slot 0 (keys 2 2)
  expected_levels[144 + 2 * 6] = 3;  // level 3, slot 6 (keys 2 2 8)
  EXPECT_EQ(run.index.substr(320, LegacyIndexFixedSize - 320), expected_levels);
  // The level 2 and level 3 lists each equal the tail of the list one level up, which gives 2
  // reusable chunks out of 3.
  EXPECT_EQ(
      chunk_report(run),
      "Total 3 chunks, 2 reusable\nMax chunk length = 1 (key=2)\nMax chunks on index = 1\nCorrected chunks = 0\n");
}

// In each case the entry count is the chunk total plus entry 0. With cats before cat, cat gets its
// own chunk at level 3, counted as corrected; with cat before cats there is one chunk fewer.
TEST(DicpackIndexFile, ChunksOfWordSequences) {
  const struct {
    const char* lines;
    const char* report;
    size_t entries;  // in the chunk-list area, entry 0 included
  } cases[] = {
      {"cats#x\ncat#y\n",
       "Total 5 chunks, 1 reusable\nMax chunk length = 2 (key=2)\nMax chunks on index = 2\nCorrected chunks = 1\n", 6},
      {"cat#x\ncats#y\n",
       "Total 4 chunks, 2 reusable\nMax chunk length = 2 (key=2)\nMax chunks on index = 1\nCorrected chunks = 0\n", 5},
      {"abcdefgh#x\n",
       "Total 5 chunks, 4 reusable\nMax chunk length = 1 (key=2)\nMax chunks on index = 1\nCorrected chunks = 0\n", 6},
      {"dog#x\ncat#y\ndig#z\nmad#w\nmat#v\n",
       "Total 13 chunks, 7 reusable\nMax chunk length = 2 (key=6)\nMax chunks on index = 2\nCorrected chunks = 0\n",
       14},
  };
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack("er", std::string("d\n") + c.lines);
    ASSERT_EQ(run.result.status, 0) << c.lines << run.result.err;
    EXPECT_EQ(chunk_report(run), c.report) << c.lines;
    EXPECT_EQ(run.index.size(), index_file_size(0, c.entries)) << c.lines;
  }
}

TEST(DicpackIndexFile, ChunkListsInLevelAndSlotOrder) {
  // cats then cat: level 1 slot 0 [cats], level 2 slot 0 [cats], level 3 slot 6 [cats, cat],
  // level 4 slot 53 [cats].
  DicpackRun run = run_dicpack("er", "d\ncats#x\ncat#y\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The cats record is 4 + 4 + 1 = 9 bytes, so the cat record starts 9 bytes after it.
  uint32_t cats = help_record_length(run), cat = cats + 9;
  // Lists follow level order, then slot order, and only the last entry of each list carries the
  // end bit.
  EXPECT_EQ(run.index.substr(LegacyIndexFixedSize), std::string(3, '\0') + entry(cats, true) + entry(cats, true) +
                                                        entry(cats, false) + entry(cat, true) + entry(cats, true));
  // Slots hold the start entry of their list. Level 3 slot 6's list fills entries 3 and 4, so
  // level 4 slot 53 (keys 2 2 8 7, 6 * 8 + 5) starts at entry 5.
  EXPECT_EQ(le_at(run.index, 320, 2), 1u);
  EXPECT_EQ(le_at(run.index, 336, 2), 2u);
  EXPECT_EQ(le_at(run.index, 464 + 2 * 6, 2), 3u);
  EXPECT_EQ(le_at(run.index, 1488 + 2 * 53, 2), 5u);
}

// é and ü become two special characters. Their 2-byte entries at 320 shift everything after them
// by 4 bytes.
TEST(DicpackIndexFile, SpecialCharactersMoveTheTables) {
  DicpackRun run = run_dicpack("er", "d\na#éü\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.index.size(), index_file_size(2, 2));
  expect_table_offsets(run.index, 2);
  // Each special table entry is the character's code point, stored little-endian.
  EXPECT_EQ(run.index.substr(320, 4), std::string("\xE9\x00\xFC\x00", 4));
  EXPECT_EQ(le_at(run.index, 324, 2), 1u) << "level 1 slot 0";
  // The chunk-list area now begins at 75,216 + 4.
  EXPECT_EQ(run.index.substr(75220), std::string(3, '\0') + entry(help_record_length(run), true));
}

// Lines that alternate between two first keys, giving each key `chunks` chunks at level 1.
std::string alternating_lines(int chunks) {
  // a and d have keys 2 and 3. Alternating them means no word follows one with its own key, so
  // each word is a chunk of its own.
  std::string lines;
  for (int i = 0; i < chunks; ++i) lines += "a#x\nd#y\n";
  return lines;
}

// Every case fits byte 11 = max chunks / 4 + 1 with integer division: 7 gives 2, and 1019 gives
// 254 + 1 = 255.
TEST(DicpackIndexFile, HeaderByte11FromMaxChunksOnIndex) {
  const struct {
    int chunks;
    uint8_t byte_11;
  } cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {1019, 255}};
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack("er", "d\n" + alternating_lines(c.chunks));
    ASSERT_EQ(run.result.status, 0) << c.chunks << run.result.err;
    EXPECT_NE(chunk_report(run).find("Max chunks on index = " + std::to_string(c.chunks) + "\n"), std::string::npos);
    EXPECT_EQ(static_cast<uint8_t>(run.index[11]), c.byte_11) << c.chunks;
  }
}

// 1020 chunks on one key go one past the 1019 accepted above. 8^5 = 32,768 five-key words overflow
// the chunk-list entry numbers. Both cases stop after the chunk statistics, with neither file
// written.
TEST(DicpackIndexFile, FormatLimitsStopBeforeAnyFileIsWritten) {
  // Every five-key word once, the third key changing fastest: the level 3 and 4 lists fill 65,536
  // entries before level 5 begins.
  const char letters[] = "adgjmptw";
  std::string many_entries;
  for (int k1 = 0; k1 < 8; ++k1)
    for (int k2 = 0; k2 < 8; ++k2)
      for (int k4 = 0; k4 < 8; ++k4)
        for (int k5 = 0; k5 < 8; ++k5)
          for (int k3 = 0; k3 < 8; ++k3)
            many_entries += {letters[k1], letters[k2], letters[k3], letters[k4], letters[k5], '#', 'x', '\n'};

  const struct {
    std::string lines;
    const char* message;
  } cases[] = {
      {alternating_lines(1020), "fatal: too many chunks on one key\n"},
      {many_entries, "fatal: index needs more than 65535 chunk-list entries\n"},
  };
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack("er", "d\n" + c.lines);
    EXPECT_EQ(run.result.status, 1);
    const std::string expected_end = std::string("Corrected chunks = 0\n") + c.message;
    ASSERT_GE(run.result.err.size(), expected_end.size());
    // The fatal message must end standard error, directly after the statistics.
    EXPECT_EQ(run.result.err.substr(run.result.err.size() - expected_end.size()), expected_end);
    EXPECT_EQ(run.dictionary, "");
    EXPECT_EQ(run.index, "");
  }
}

}  // namespace
