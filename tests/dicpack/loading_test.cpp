// Loading the dictionary lines: discarded lines and their numbers, splitting at the first "#",
// the line-end trim, keyless words, key sequences, decoding and special characters.
#include "dicpack/loading.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dicpack/run_state.h"
#include "tests/dicpack/dicpack_run.h"

using namespace dicpack;

namespace {

// Word and translation of every word record of a dictionary file, in order.
std::vector<std::pair<std::string, std::string>> word_records(const DicpackRun& run) {
  // Walks the records from the end of the help record. Each record starts with its 2-byte length,
  // has its word length at byte 2 and its word at byte 4, and the translation fills the rest.
  std::vector<std::pair<std::string, std::string>> records;
  for (size_t offset = help_record_length(run); offset < run.dictionary.size();) {
    size_t length = le_at(run.dictionary, offset, 2);
    size_t name_length = static_cast<uint8_t>(run.dictionary[offset + 2]);
    records.emplace_back(run.dictionary.substr(offset + 4, name_length),
                         run.dictionary.substr(offset + 4 + name_length, length - 4 - name_length));
    offset += length;
  }
  return records;
}

TEST(DicpackLoading, DiscardedLinesAreNumberedFromTheLineAfterTheDescription) {
  DicpackRun run = run_dicpack("er", "description\n\nabc\n#x\ncat#\ncat#x\n\r\ncat#\r\n \n#\ndog#y");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err.substr(0, run.result.err.find("searching")),
            "reading dictionary...\n"
            "warning: line 1 discarded\nwarning: line 2 discarded\nwarning: line 3 discarded\n"
            "warning: line 4 discarded\nwarning: line 6 discarded\nwarning: line 7 discarded\n"
            "warning: line 8 discarded\nwarning: line 9 discarded\n"
            "2 words loaded, 8 lines discarded\n");
  // Header bytes 2 to 5 count the loaded words.
  EXPECT_EQ(le_at(run.index, 2, 4), 2u);
}

// A line of more than 23,999 bytes before its line feed is discarded whole, a "#" in its tail
// included, and line numbers count the lines of the input.
TEST(DicpackLoading, OverLongLinesAreDiscardedWhole) {
  // Exactly 23,999 bytes, the longest line that is kept.
  const std::string fits = "cat#" + std::string(23999 - 4, 't');
  DicpackRun run = run_dicpack("er", "d\n" + std::string(47998, 'x') + "ab#fake" + std::string(70000 - 48005, 'z') +
                                         "\nbad\n" + fits + "\n" + fits + "t\ndog#y");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err.substr(0, run.result.err.find("searching")),
            "reading dictionary...\n"
            "warning: line 1 discarded\nwarning: line 2 discarded\nwarning: line 4 discarded\n"
            "2 words loaded, 3 lines discarded\n");
  const std::vector<std::pair<std::string, std::string>> expected = {{"cat", fits.substr(4)}, {"dog", "y"}};
  EXPECT_EQ(word_records(run), expected);
}

// Only the first "#" splits a line, and only line-end carriage returns are trimmed. Inner and
// trailing blanks and tabs stay, and the line of two carriage returns has no "#" and is dropped.
TEST(DicpackLoading, WordBeforeTheFirstNumberSignAndOnlyLineEndsTrimmed) {
  DicpackRun run = run_dicpack("er", "d\na#b#c\ncat #x y \ncat#x\r\ndog#y\n\r\r\n\tgo\t#\tgehen\t\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "b#c"}, {"cat ", "x y "}, {"cat", "x"}, {"dog", "y"}, {"\tgo\t", "\tgehen\t"}};
  EXPECT_EQ(word_records(run), expected);
}

TEST(DicpackLoading, WordWithoutKeysStopsTheRun) {
  DicpackRun run = run_dicpack("se", "d\nпривет#hi\nabc\nhello#привет\nмир#world\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.err, "reading dictionary...\nwarning: line 2 discarded\nerror at line 3, word hello\n");
  EXPECT_EQ(run.dictionary, "");
  EXPECT_EQ(run.index, "");
}

// Only the first ten characters count. "a-b-c-d-e-" gives five keys and the eleventh character f
// is ignored, whereas abcdef has six keys, so only the second run corrects abcde's level 5 chunk.
TEST(DicpackLoading, KeyCountOfTheFirstTenCharactersDecidesTheCorrectedChunk) {
  // abcde after a word of 5 keys continues its chunk at level 5; after one of 6 keys it starts one.
  EXPECT_NE(run_dicpack("er", "d\na-b-c-d-e-f#x\nabcde#y\n").result.err.find("Corrected chunks = 0\n"),
            std::string::npos);
  EXPECT_NE(run_dicpack("er", "d\nabcdef#x\nabcde#y\n").result.err.find("Corrected chunks = 1\n"), std::string::npos);
}

// Each case loads one line and checks four things: the stored translation, the special character
// table, the keys given to codes 128 upward in the stored layout table, and the unknown-character
// count. A "?" stands for a character with no code.
TEST(DicpackLoading, DecodingAndSpecialCharacters) {
  const struct {
    const char* name;
    const char* layout;
    std::string line;                // one dictionary line
    std::string translation;         // as stored, in the internal code
    std::vector<uint16_t> displays;  // the special character table
    std::vector<uint8_t> keys;       // keys of codes 128, 129, ... in the stored layout table
    int unknown;
  } cases[] = {
      {"cyrillic", "se", "мир#Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", {}, {}, 0},
      {"yo, er", "er", "a#ёж ё", "\x80\xE6 \x80", {0xEB}, {3}, 0},
      {"yo, se", "se", "мир#ё", "\x80", {0xEB}, {3}, 0},
      {"yo, te", "te", "мир#ё", "\x80", {0xEB}, {3}, 0},
      {"capital yo is unknown", "er", "a#Ёж", "?\xE6", {}, {}, 1},
      {"e acute and e macron share a code", "er", "a#éēü", "\x80\x80\x81", {0xE9, 0xFC}, {3, 8}, 0},
      {"times sign without key", "er", "a#×", "\x80", {0xD7}, {0}, 0},
      {"ligature IJ is an uncounted ?", "er", "a#Ĳĳ?", "???", {}, {}, 0},
      {"A umlaut keeps key 2 in se", "se", "мир#Ä", "\x80", {0xC4}, {2}, 0},
      {"special code in the word", "se", "éмир#x", "x", {0xE9}, {3}, 0},
      {"two-byte ASCII is unknown", "er", "a#\xC1\x81-\xC2\xA0", "?-?", {}, {}, 2},
      {"dashes", "er", "a#a–b—c‐d―e", "a-b-c-d-e", {}, {}, 0},
      {"euro and ellipsis", "er", "a#€…", "??", {}, {}, 2},
      {"four-byte character", "er", "a#x😀", "x????", {}, {}, 4},
      {"lone continuation byte", "er", "a#x\x80y", "x?y", {}, {}, 1},
      // A lead cut short by another byte gives one "?", and that byte is decoded in its own right.
      {"two-byte lead before a letter", "er", "a#\xD0z!", "?z!", {}, {}, 1},
      {"Latin-1 e acute before #", "er", "caf\xE9#coffee", "coffee", {}, {}, 1},
      {"two-byte lead before the line feed", "er", "a#x\xD0\n", "x?", {}, {}, 1},
      {"lone lead at the end of the input", "er", "a#x\xD0", "x", {}, {}, 0},
      {"three-byte lead cut by the end", "er", "a#x\xE2\x80", "x", {}, {}, 0},
      {"three-byte lead before the line feed", "er", "a#x\xE2\n", "x?", {}, {}, 1},
      {"zero byte ends the line", "er", std::string("a#x\0y\n", 6), "x", {}, {}, 0},
  };
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack(c.layout, "d\n" + c.line);
    ASSERT_EQ(run.result.status, 0) << c.name << run.result.err;
    auto records = word_records(run);
    ASSERT_EQ(records.size(), 1u) << c.name;
    EXPECT_EQ(records[0].second, c.translation) << c.name;

    // s special characters push the level 1 table from 320 to 320 + 2s.
    size_t s = c.displays.size();
    EXPECT_EQ(le_at(run.index, 12, 4), s > 0 ? 320u : 0u) << c.name;
    ASSERT_EQ(le_at(run.index, 40, 4), 320 + 2 * s) << c.name;
    for (size_t k = 0; k < s; ++k) {
      EXPECT_EQ(le_at(run.index, 320 + 2 * k, 2), c.displays[k]) << c.name << " entry " << k;
      // The layout table at 64 gives code 128 + k its key at byte 64 + 128 + k.
      EXPECT_EQ(run.index[64 + 128 + k], c.keys[k]) << c.name << " key of " << 128 + k;
    }
    std::string specials_line = std::to_string(s) + " special characters found\n";
    // Each count line is printed only when its count is nonzero, and the word "unknown" appears
    // nowhere else.
    EXPECT_EQ(run.result.err.find(specials_line) != std::string::npos, s > 0) << c.name;
    std::string unknown_line = std::to_string(c.unknown) + " unknown characters found\n";
    EXPECT_EQ(run.result.err.find(unknown_line) != std::string::npos, c.unknown > 0) << c.name << run.result.err;
    EXPECT_EQ(run.result.err.find("unknown") != std::string::npos, c.unknown > 0) << c.name;
  }
}

// The 64 code points U+00C0 to U+00FF in UTF-8, each its own special character.
std::string latin_letters(int count) {
  // The lead byte 0xC0 | p >> 6 is 0xC3 for every p here, and the continuation byte keeps the low
  // six bits: U+00E9 gives C3 A9.
  std::string letters;
  for (int p = 0xC0; p < 0xC0 + count; ++p) {
    letters += static_cast<char>(0xC0 | (p >> 6));
    letters += static_cast<char>(0x80 | (p & 0x3F));
  }
  return letters;
}

TEST(DicpackLoading, SixtyFourSpecialCharactersAndNoMore) {
  // The 64 distinct letters take codes 128 to 191 in the order they appear.
  DicpackRun full = run_dicpack("er", "d\na#" + latin_letters(64) + "\n");
  ASSERT_EQ(full.result.status, 0) << full.result.err;
  std::string codes;
  for (int code = 128; code < 192; ++code) codes += static_cast<char>(code);
  EXPECT_EQ(word_records(full)[0].second, codes);
  EXPECT_NE(full.result.err.find("64 special characters found\n"), std::string::npos);
  // The size is the fixed part, 128 bytes of special table and two entries.
  EXPECT_EQ(full.index.size(), index_file_size(64, 2));
  // The last table entry is U+00FF.
  EXPECT_EQ(le_at(full.index, 320 + 2 * 63, 2), 0xFFu);

  // With 63 letters already coded, ё gets the last code, 191, with display value 0xEB.
  DicpackRun yo_last = run_dicpack("er", "d\na#" + latin_letters(63) + "\nb#ё\n");
  ASSERT_EQ(yo_last.result.status, 0) << yo_last.result.err;
  EXPECT_EQ(word_records(yo_last)[1].second, "\xBF");
  EXPECT_EQ(le_at(yo_last.index, 320 + 2 * 63, 2), 0xEBu);

  // A 65th special character stops loading. In the second string Ā maps to a code already given,
  // so Š is the character that overflows.
  for (const char* extra : {"ё", "\xC4\x80" /* Ā, folded to Ã, already coded */ "\xC5\xA0" /* Š */}) {
    DicpackRun over = run_dicpack("er", "d\na#" + latin_letters(64) + "\nb#" + std::string(extra) + "\n");
    EXPECT_EQ(over.result.status, 1) << extra;
    // Standard error holds only the progress line and the fatal message, with no loading summary.
    EXPECT_EQ(over.result.err, "reading dictionary...\nFatal: too many special characters\n") << extra;
  }
}

}  // namespace
