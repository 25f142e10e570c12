// Dictionary loading in-process: what the accepted lines become (word, translation, keys, index),
// line ends, the end trim in both encoding modes, the byte order mark and duplicates.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message.h"
#include "convert/dictionary_loader.h"
#include "convert/run_state.h"
#include "convert/word_index.h"
#include "tests/support/program_run.h"

using namespace convert;

namespace {

struct LoadedWord {
  std::string word;
  std::string translation;
  bool operator==(const LoadedWord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LoadedWord& loaded) {
  return out << testing::PrintToString(loaded.word) << "#" << testing::PrintToString(loaded.translation);
}

// A fresh run with layout e and `encoding`, and `dictionary` written to `dir` and opened.
int prepare_load(const std::string& dictionary, EncodingMode encoding, const ScratchDir& dir) {
  start_run(*chunk_layout_by_letter('e'), encoding);
  write_file(dir.file("dictionary.txt"), dictionary);
  return ::open(dir.file("dictionary.txt").c_str(), O_RDONLY);
}

// Loads `dictionary` and returns the accepted lines, index 0 to 63, each in load order. The
// loader's messages are captured and dropped.
std::vector<LoadedWord> load(const std::string& dictionary, EncodingMode encoding) {
  ScratchDir dir;
  int fd = prepare_load(dictionary, encoding, dir);
  run_phase([fd] { load_dictionary(fd); });

  std::vector<LoadedWord> loaded;
  for (const auto& index : g_run.word_indexes) {
    for (const WordEntry& entry : index) {
      loaded.push_back({std::string(reinterpret_cast<const char*>(entry.text), static_cast<size_t>(entry.length)),
                        std::string(reinterpret_cast<const char*>(entry.translation),
                                    static_cast<size_t>(entry.translation_length))});
    }
  }
  return loaded;
}

}  // namespace

TEST(Loading, AcceptedLineFillsItsEntry) {
  load("hello#world\n", EncodingMode::cp1251);
  // Keys 4 3 5 5 6: index (4 - 2) * 8 + (3 - 2).
  ASSERT_EQ(g_run.word_indexes[17].size(), 1u);
  const WordEntry& entry = g_run.word_indexes[17][0];
  EXPECT_STREQ(reinterpret_cast<const char*>(entry.text), "hello");
  EXPECT_EQ(entry.length, 5);
  ASSERT_EQ(entry.keys.count, 5);
  EXPECT_EQ(std::vector<int>(entry.keys.keys, entry.keys.keys + MaxKeys),
            (std::vector<int>{4, 3, 5, 5, 6, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(reinterpret_cast<const char*>(entry.translation), "world");
  EXPECT_EQ(entry.translation_length, 5);
  EXPECT_EQ(g_run.stats.words_loaded, 1);
  EXPECT_EQ(g_run.stats.lines_discarded, 0);
}

TEST(Loading, SplitTrimAndLineEnds) {
  const struct {
    EncodingMode encoding;
    std::string dictionary;
    std::vector<LoadedWord> loaded;
  } cases[] = {
      {EncodingMode::cp1251, "ab#lf\ncd#crlf\r\nef#last", {{"ab", "lf"}, {"cd", "crlf"}, {"ef", "last"}}},
      {EncodingMode::cp1251, "ab#c#d##\n", {{"ab", "c#d##"}}},
      {EncodingMode::cp1251, "  ab#  x y \t\x01\x1F\r\n", {{"  ab", "  x y"}}},
      {EncodingMode::cp1251, std::string("ab#cd\0ef#gh\nxy#z\n", 17), {{"ab", "cd"}, {"xy", "z"}}},
      // Only a line feed ends a line: inner carriage returns stay.
      {EncodingMode::cp1251, "ab#c\rcd#e\r", {{"ab", "c\rcd#e"}}},
      // Bytes from 128 up are never trimmed.
      {EncodingMode::cp1251, "ab#x\xB8\xA0 \n", {{"ab", "x\xB8\xA0"}}},
      // Two lines with the same word are both kept, in file order.
      {EncodingMode::cp1251, "ab#first\nab#second\n", {{"ab", "first"}, {"ab", "second"}}},
      // UTF-8: é gets special code 1, ё code 2; the trim stops at the last decoded special code
      // but still removes the single-byte blanks and controls after it.
      {EncodingMode::utf8, "ab#\xC3\xA9\n", {{"ab", "\x01"}}},
      {EncodingMode::utf8, "ab#r\xC3\xA9sum\xC3\xA9\r\n", {{"ab", "r\x01sum\x01"}}},
      {EncodingMode::utf8, "ab#x \xC3\xA9\xD1\x91 \t\x05\r\n", {{"ab", "x \x01\x02"}}},
      {EncodingMode::utf8, "ab#x\x01\n", {{"ab", "x"}}},
      // A stray Latin-1 byte gives one "?" and the "#" after it still splits the line.
      {EncodingMode::utf8, "caf\xE9#coffee\nna\xEFve#naive\n", {{"caf?", "coffee"}, {"na?ve", "naive"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.dictionary));
    EXPECT_EQ(load(c.dictionary, c.encoding), c.loaded);
  }
}

// A special code kept by the trim is allocated and counted like any other.
TEST(Loading, SpecialCodeOfTrailingLetterStaysAllocated) {
  load("ab#caf\xC3\xA9\n", EncodingMode::utf8);
  EXPECT_EQ(g_run.specials.count, 1);
  EXPECT_EQ(g_run.specials.display[0], 0xE9);
}

// In UTF-8 mode a byte order mark at the very start of the file is skipped and not counted;
// anywhere else, and in CP1251 mode, its bytes are text like any other.
TEST(Loading, ByteOrderMark) {
  EXPECT_EQ(load("\xEF\xBB\xBF"
                 "ab#c\n",
                 EncodingMode::utf8),
            (std::vector<LoadedWord>{{"ab", "c"}}));
  EXPECT_EQ(g_run.specials.unknown_characters, 0);

  EXPECT_EQ(load("ab#c\n\xEF\xBB\xBF"
                 "cd#e\n",
                 EncodingMode::utf8),
            (std::vector<LoadedWord>{{"ab", "c"}, {"?cd", "e"}}));
  EXPECT_EQ(g_run.specials.unknown_characters, 1);

  EXPECT_EQ(load("\xEF\xBB\xBF"
                 "ab#c\n",
                 EncodingMode::cp1251),
            (std::vector<LoadedWord>{{"\xEF\xBB\xBF"
                                      "ab",
                                      "c"}}));
}

TEST(Loading, NoWordLoadedIsFatal) {
  ScratchDir dir;
  int fd = prepare_load("a#b\n", EncodingMode::cp1251, dir);
  testing::internal::CaptureStderr();
  EXPECT_THROW(load_dictionary(fd), FatalError);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: line 1 discarded: word is <2 characters\nfatal: no words loaded\n");
  EXPECT_EQ(g_run.stats.lines_discarded, 1);
}
