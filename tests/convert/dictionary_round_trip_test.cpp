// A generated dictionary converted by the real binary and read back the way the phone application
// reads it: every word and translation of every index, in load order, from the chunk files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "common/layouts.h"
#include "dicview/chunk_reader.h"
#include "tests/convert/container_read_back.h"
#include "tests/support/program_run.h"

namespace {

// A linear congruential generator with a fixed seed, so every run builds the same dictionary. The
// state wraps modulo 2^32, the low 8 bits are dropped, and the result is reduced by `bound`, which
// must not be zero.
struct Generator {
  uint32_t state = 12345;
  uint32_t next(uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  }
  std::string letters(int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>('a' + next(26));
    return s;
  }
};

}  // namespace

TEST(DictionaryRoundTrip, EveryWordAndTranslationReadsBack) {
  Generator generator;
  using Entry = std::pair<std::string, std::string>;
  // The expected pairs are kept per index in input order, and the repeated words are included, so
  // the readback must keep duplicates and their order.
  std::vector<Entry> expected[IndexCount];
  std::string dictionary;
  // Appends a `word#translation` line and files the pair under the index that the word's key
  // sequence on layout E selects.
  auto add = [&](const std::string& word, const std::string& translation) {
    dictionary += word + "#" + translation + "\n";
    KeySequence keys;
    make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), LayoutTableE, keys);
    expected[index_number(keys)].emplace_back(word, translation);
  };
  for (int i = 0; i < 1500; ++i) {
    // Words are 2 to 12 letters, since next(11) gives 0 to 10. Translations are 1 to 700 letters.
    std::string word = generator.letters(2 + static_cast<int>(generator.next(11)));
    add(word, generator.letters(1 + static_cast<int>(generator.next(700))));
    // Neighbours that share prefixes and frequent substrings, and a repeated word.
    if (i % 3 == 0) add(word + "ing", generator.letters(1 + static_cast<int>(generator.next(50))));
    // The "s" variants get translations of 200 to 299 letters.
    if (i % 5 == 0) add(word + "s", generator.letters(200 + static_cast<int>(generator.next(100))));
    if (i % 7 == 0) add(word, "again");
  }

  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), dictionary);
  write_file(dir.file("help.txt"), "Type the word.\n");
  ProgramResult result = run_program(
      CONVERT_BINARY, {"e", "w", "round trip", dir.file("dictionary.txt"), dir.file("help.txt"), dir.file("out")});
  ASSERT_EQ(result.status, 0) << result.err;
  // The run must report some bytes saved, so the substitution table is actually used by these
  // words.
  EXPECT_EQ(result.err.find("bytes saved with compression = 0\n"), std::string::npos) << "substitutions apply";

  dicview::load_chunk_directory(dir.file("out"));
  const dicview::ChunkDirectory& chunks = dicview::g_chunks;
  EXPECT_GT(chunks.header.substitution_count, 0);
  ASSERT_GT(chunks.translations.size(), 10u);

  size_t words = 0;
  for (int index = 0; index < IndexCount; ++index) {
    SCOPED_TRACE(index);
    // An index has a container exactly when at least one generated word maps to it.
    ASSERT_EQ(chunks.has_container[index], !expected[index].empty());
    if (expected[index].empty()) continue;
    ReadContainer container = read_container(index);
    std::vector<Entry> read_back;
    for (const ReadRecord& record : container.records) read_back.emplace_back(record.text, record.translation);
    // Record text comes back with its substitution codes expanded, so it must equal the original
    // word.
    EXPECT_EQ(read_back, expected[index]);
    words += read_back.size();
  }
  // The header's word count must equal the records read over all indexes, repeated words included.
  EXPECT_EQ(words, chunks.header.words);
}
