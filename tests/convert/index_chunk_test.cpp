// The index chunk: header fields, the description, layout ids and key table, and the
// SubstitutionTable padded to 3 bytes per entry.
#include "convert/index_chunk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/run_state.h"
#include "convert/substitution.h"
#include "tests/convert/convert_in_process.h"
#include "tests/convert/record_loop_support.h"

using namespace convert;

// The index chunk is file 64. Byte 16 holds the description length and bytes 17 to 31 hold up to
// 15 bytes of it, padded with zeros. Surrounding quotes are dropped, and longer text is cut to 15
// bytes. In UTF-8 mode the length counts bytes, so "café" gives 5.
TEST(IndexChunk, Description) {
  const struct {
    std::string encoding, argument;
    int length;
    std::string stored;  // bytes 17 to 31
  } cases[] = {
      {"w", "abc", 3, std::string("abc") + std::string(12, '\0')},
      {"w", "\"abc\"", 3, std::string("abc") + std::string(12, '\0')},
      {"w", "abcdefghijklmnopqrst", 15, "abcdefghijklmno"},
      {"w", std::string(300, 'd'), 15, std::string(15, 'd')},
      {"w", "", 0, std::string(15, '\0')},
      {"w", "\"\"", 0, std::string(15, '\0')},
      {"u", "caf\xC3\xA9", 5, std::string("caf\xC3\xA9") + std::string(10, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ScratchDir dir;
    InProcessRun run = convert_in_process(dir, "e", c.encoding, c.argument, "ab#x\n", "");
    ASSERT_EQ(run.status, 0) << run.messages;
    std::string chunk = chunk_file(run, 64);
    // The chunk is 352 bytes because this dictionary uses no substitutions.
    ASSERT_EQ(chunk.size(), 352u);
    EXPECT_EQ(chunk[16], c.length);
    EXPECT_EQ(chunk.substr(17, 15), c.stored);
    // The description is stored as given, so its é is not counted as a special character.
    EXPECT_EQ(run.messages.find("special characters"), std::string::npos);  // the description is not decoded
  }
}

// Both cases of a layout letter give the same id. Bytes 32 to 287 copy the layout's 256-byte key
// table.
TEST(IndexChunk, LayoutIdAndKeyTable) {
  const struct {
    std::string letter;
    int id;
    const LayoutTable& table;
  } cases[] = {
      {"e", 0, LayoutTableE}, {"E", 0, LayoutTableE}, {"t", 1, LayoutTableT},
      {"T", 1, LayoutTableT}, {"s", 2, LayoutTableS}, {"S", 2, LayoutTableS},
      {"n", 3, LayoutTableN}, {"N", 3, LayoutTableN}, {"1", 9, LayoutTable1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    ScratchDir dir;
    // The dictionary has a Latin word and a CP1251 Cyrillic word, so every layout loads at least
    // one word.
    InProcessRun run = convert_in_process(dir, c.letter, "w", "ids", "ab#x\n\xE0\xE1#y\n", "");
    ASSERT_EQ(run.status, 0) << run.messages;
    std::string chunk = chunk_file(run, 64);
    EXPECT_EQ(chunk[6], c.id);
    EXPECT_EQ(chunk.substr(32, 256), std::string(reinterpret_cast<const char*>(c.table.data()), 256));
    EXPECT_EQ(chunk.substr(288, 64), std::string(64, '\0'));  // no special codes in CP1251 mode
  }
}

// The chunk is built directly from g_run state set by hand after start_test_run. words_loaded
// 0x12345 appears little-endian as 45 23 01 from byte 2, and the chunk count 255 sits at byte 9.
// The maximum word container size is stored as E4 3F (0x3FE4 = 16356) and the translation
// container size as AC 3F (0x3FAC = 16300).
TEST(IndexChunk, HeaderFieldsAndFullSubstitutionTable) {
  start_test_run();
  g_run.stats.words_loaded = 0x12345;  // more than 16 bits
  g_run.stats.chunks.max_chunks_on_index = 255;
  g_run.stats.max_word_container_size = MaxContainerSize;  // stored as 0x3FE4
  g_run.stats.max_translation_container_size = 16300;
  // Entries 0 to 39 are three bytes: 'a', a letter and a digit, for example i = 27 gives "ab1".
  // Later entries are two bytes, 'b' and a letter, for example i = 40 gives "ba". The last entry,
  // i = 64, gives "by".
  for (int i = 0; i < MaxSubstitutions; ++i) {
    std::string entry = i < 40 ? std::string{'a', static_cast<char>('a' + i % 26), static_cast<char>('0' + i / 26)}
                               : std::string{'b', static_cast<char>('a' + i - 40)};
    g_run.substitutions.entries[i] = {
        pool_store(g_run.pool, reinterpret_cast<const uint8_t*>(entry.data()), entry.size()),
        static_cast<int32_t>(entry.size())};
  }
  g_run.substitutions.count = MaxSubstitutions;
  std::vector<uint8_t> chunk = build_index_chunk();
  // The fixed 352 bytes plus 3 per entry: 352 + 3 * 65 = 547.
  ASSERT_EQ(chunk.size(), 547u);
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 16),
            (std::vector<uint8_t>{0x21, 0, 0x45, 0x23, 0x01, 0, 0, 2, 4, 255, 0xE4, 0x3F, 0xAC, 0x3F, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 352, chunk.begin() + 355), (std::vector<uint8_t>{'a', 'a', '0'}));
  // A two-byte entry is padded with a zero byte to fill its 3 bytes.
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 352 + 3 * 40, chunk.begin() + 352 + 3 * 41),
            (std::vector<uint8_t>{'b', 'a', 0}));
  EXPECT_EQ(std::vector<uint8_t>(chunk.end() - 3, chunk.end()), (std::vector<uint8_t>{'b', 'y', 0}));
}
