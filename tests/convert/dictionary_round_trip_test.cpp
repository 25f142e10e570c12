// A generated dictionary converted by the real binary and read back the way the phone application
// reads it: every word and translation of every index, in load order, from the chunk files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/key_sequence.h"
#include "common/layouts.h"
#include "tests/support/program_run.h"
#include "tests/convert/word_container_reader.h"

namespace {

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

Bytes file_bytes(const std::string& path) {
  std::string content = read_file(path);
  return Bytes(content.begin(), content.end());
}

}  // namespace

TEST(DictionaryRoundTrip, EveryWordAndTranslationReadsBack) {
  Generator generator;
  using Entry = std::pair<std::string, std::string>;
  std::vector<Entry> expected[64];
  std::string dictionary;
  auto add = [&](const std::string& word, const std::string& translation) {
    dictionary += word + "#" + translation + "\n";
    KeySequence keys;
    make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), LayoutTableE, keys);
    expected[index_number(keys)].emplace_back(word, translation);
  };
  for (int i = 0; i < 1500; ++i) {
    std::string word = generator.letters(2 + static_cast<int>(generator.next(11)));
    add(word, generator.letters(1 + static_cast<int>(generator.next(700))));
    // Neighbours that share prefixes and frequent substrings, and a repeated word.
    if (i % 3 == 0) add(word + "ing", generator.letters(1 + static_cast<int>(generator.next(50))));
    if (i % 5 == 0) add(word + "s", generator.letters(200 + static_cast<int>(generator.next(100))));
    if (i % 7 == 0) add(word, "again");
  }

  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), dictionary);
  write_file(dir.file("help.txt"), "Type the word.\n");
  ProgramResult result = run_program(
      CONVERT_BINARY, {"e", "w", "round trip", dir.file("dictionary.txt"), dir.file("help.txt"), dir.file("out")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("bytes saved with compression = 0\n"), std::string::npos) << "substitutions apply";

  Bytes index_chunk = file_bytes(dir.file("out/64"));
  ASSERT_GE(index_chunk.size(), 352u);
  Bytes substitutions(index_chunk.begin() + 352, index_chunk.end());
  std::vector<Bytes> translation_chunks;
  for (int k = 0; path_exists(dir.file("out/" + std::to_string(66 + k))); ++k) {
    translation_chunks.push_back(file_bytes(dir.file("out/" + std::to_string(66 + k))));
  }
  ASSERT_GT(translation_chunks.size(), 10u);

  size_t words = 0;
  for (int index = 0; index < 64; ++index) {
    SCOPED_TRACE(index);
    std::string path = dir.file("out/" + std::to_string(index));
    ASSERT_EQ(path_exists(path), !expected[index].empty());
    if (expected[index].empty()) continue;
    WordContainerView view = read_word_container(file_bytes(path));
    std::vector<std::string> translations = read_translations(view, translation_chunks);
    ASSERT_EQ(view.records.size(), expected[index].size());
    ASSERT_EQ(translations.size(), expected[index].size());
    std::vector<Entry> read_back;
    for (size_t i = 0; i < view.records.size(); ++i) {
      read_back.emplace_back(expand_substitutions(view.records[i].stored_text, substitutions), translations[i]);
    }
    EXPECT_EQ(read_back, expected[index]);
    words += read_back.size();
  }
  EXPECT_EQ(words, static_cast<size_t>(index_chunk[2] | index_chunk[3] << 8));
}
