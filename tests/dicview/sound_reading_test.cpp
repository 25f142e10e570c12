// dicview on what a user types and on damaged or crafted files: words of more than ten keys found
// in both formats, crafted indexes read in linear time, output that cannot be written, the root
// cause of a check reported first, and entries that no converter writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "tests/dicview/dicview_in_process.h"
#include "tests/dicview/generated_dictionary.h"
#include "tests/dicview/round_trip_support.h"
#include "tests/support/byte_text.h"

using namespace dicview;

namespace {

const std::string SampleDictionary = std::string(SAMPLES_DIR) + "/en-ru.txt";
const std::string SampleHelp = std::string(SAMPLES_DIR) + "/help.txt";

// Words of 11 to 31 letters, some sharing their first ten keys or more, one with a hyphen that
// has no key.
const char LongWords[] =
    "omnifarious#of all kinds\n"
    "omnifariousness#variety\n"
    "nonexistent#absent\n"
    "nonexistence#absence\n"
    "international#of nations\n"
    "internationally#among nations\n"
    "internationalization#making international\n"
    "internationalizations#more of them\n"
    "self-consciousness#shyness\n"
    "abcdefghijklmnopqrstuvwxyzabcde#the alphabet and more\n"
    "abcdefghijklmnopqrstuvwxyzabcdd#nearly the same\n"
    "ab#short\n";

TEST(LongKeys, FindTakes11To31KeysInBothFormats) {
  ScratchDir dir;
  write_file(dir.file("long.txt"), LongWords);
  std::string out = dir.file("out");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Long", dir.file("long.txt"), SampleHelp, out}).status, 0);
  std::vector<ExpectedEntry> convert_entries = entries_of(LongWords, LayoutTableE, false);
  testing::internal::CaptureStderr();
  load_chunk_directory(out);
  testing::internal::GetCapturedStderr();
  expect_find_exact(convert_entries, 2, 31, find_chunks);

  std::string dic = dir.file("long.dic"), idx = dir.file("long.idx");
  ASSERT_EQ(run_program(DICPACK_BINARY, {"er", "en-xx", dic, idx}, std::string("Long\n") + LongWords).status, 0);
  std::vector<ExpectedEntry> legacy_entries = entries_of(LongWords, LayoutTable1, true);
  testing::internal::CaptureStderr();
  load_legacy_dictionary(dic, idx);
  testing::internal::GetCapturedStderr();
  expect_find_exact(legacy_entries, 1, 31, find_legacy);

  // The real binary, as a user types the whole word.
  ProgramResult found = run_program(DICVIEW_BINARY, {"find", out, "66643274687"});
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.out, "omnifarious#of all kinds\nomnifariousness#variety\n");
  ProgramResult legacy_found = run_program(DICVIEW_BINARY, {"find", dic, idx, "73532667246876377"});
  EXPECT_EQ(legacy_found.status, 0);
  EXPECT_EQ(legacy_found.out, "self-consciousness#shyness\n");
  ProgramResult none = run_program(DICVIEW_BINARY, {"find", out, "666432746872"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "no word begins with the keys 666432746872\n");
}

// Lines of `count` words that all begin with "ab" (keys 22), in sorted order.
std::string words_of_keys_22(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string word = "ab";
    for (int n = i, digit = 0; digit < 4; ++digit, n /= 26) word.insert(2, 1, static_cast<char>('a' + n % 26));
    text += word + "#x\n";
  }
  return text;
}

// Runs dicview with `arguments`, prints how long it took, and returns the result.
ProgramResult timed_run(const std::vector<std::string>& arguments) {
  auto start = std::chrono::steady_clock::now();
  ProgramResult result = run_program(DICVIEW_BINARY, arguments);
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("dicview %s: %.3f s\n", arguments[0].c_str(), seconds.count());
  return result;
}

TEST(CraftedIndexes, WordContainerWith2000AlternatingChunkEntries) {
  ScratchDir dir;
  write_file(dir.file("words.txt"), words_of_keys_22(1200));
  std::string out = dir.file("out");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Crafted", dir.file("words.txt"), SampleHelp, out}).status, 0);
  std::string container = read_file(out + "/0");
  size_t old_header = le_at(container, 148, 2);
  // The first chunk start and the last one, as chunk entries.
  uint32_t first = le_at(container, 150, 4), last = first;
  for (size_t at = 150; at < old_header; at += 4) {
    uint32_t entry = le_at(container, at, 4);
    if ((entry & 0x3FFF) > (last & 0x3FFF)) last = entry;
  }
  // Slot 0 gets 2000 entries, last and first by turns; every other slot is empty.
  const size_t entries = 2000;
  size_t header = 150 + 4 * entries;
  uint32_t shift = static_cast<uint32_t>(header - old_header);
  std::string crafted = container.substr(0, 2);
  crafted.resize(header);
  put_le_at(crafted, 2, 150, 2);
  for (int slot = 1; slot <= 73; ++slot)
    put_le_at(crafted, 2 + 2 * static_cast<size_t>(slot), static_cast<uint32_t>(header), 2);
  for (size_t i = 0; i < entries; ++i) put_le_at(crafted, 150 + 4 * i, (i % 2 == 0 ? last : first) + shift, 4);
  crafted += container.substr(old_header);
  ASSERT_LT(crafted.size(), 16384u);
  write_file(out + "/0", crafted);

  ProgramResult dump = timed_run({"dump", out});
  ASSERT_EQ(dump.status, 0) << dump.err;
  ProgramResult find = timed_run({"find", out, "22"});
  EXPECT_EQ(find.status, 0);
  EXPECT_EQ(sorted_lines(find.out), sorted_lines(dump.out));  // every word once
  ProgramResult check = timed_run({"check", out});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(timed_run({"info", out}).status, 0);
}

TEST(CraftedIndexes, LegacyChunkListOf1000AlternatingEntries) {
  ScratchDir dir;
  std::string dic = dir.file("d.dic"), idx = dir.file("d.idx");
  ASSERT_EQ(run_program(DICPACK_BINARY, {"er", "en-xx", dic, idx}, "Crafted\n" + words_of_keys_22(20000)).status, 0);
  std::string dictionary = read_file(dic);
  std::string index = read_file(idx);
  // The first and the last word record.
  uint32_t first = le_at(dictionary, 0, 2), last = first;
  for (uint32_t at = first; at < dictionary.size(); at += le_at(dictionary, at, 2)) last = at;
  // Keys 2 (key level 1) get a new list at the end of the chunk-list area: last and first by turns.
  size_t area = le_at(index, 32, 4);
  auto entry = static_cast<uint32_t>((index.size() - area) / 3);
  put_le_at(index, le_at(index, 40, 4), entry, 2);
  for (int i = 0; i < 1000; ++i) {
    std::string bytes(3, '\0');
    put_le_at(bytes, 0, (i % 2 == 0 ? last : first) | (i == 999 ? 0x800000u : 0u), 3);
    index += bytes;
  }
  write_file(idx, index);

  ProgramResult dump = timed_run({"dump", dic, idx});
  ASSERT_EQ(dump.status, 0) << dump.err;
  ProgramResult find = timed_run({"find", dic, idx, "2"});
  EXPECT_EQ(find.status, 0);
  EXPECT_EQ(sorted_lines(find.out), sorted_lines(dump.out));  // every word once
  ProgramResult check = timed_run({"check", dic, idx});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(timed_run({"info", dic, idx}).status, 0);
}

TEST(OutputErrors, FullDiskIsTrouble) {
  ScratchDir dir;
  std::string out = dir.file("out");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Sample", SampleDictionary, SampleHelp, out}).status, 0);
  for (const char* command : {"dump", "info", "find", "check", "--help"}) {
    std::string line = std::string("'") + DICVIEW_BINARY + "' " + command;
    if (command[0] != '-') line += " '" + out + "'";
    if (std::string(command) == "find") line += " 2";
    ProgramResult run = run_program("/bin/sh", {"-c", line + " > /dev/full"});
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "cannot write to standard output: No space left on device\n") << command;
  }
}

TEST(CheckOrder, MissingWordContainerIsNamedFirst) {
  ScratchDir dir;
  std::string out = dir.file("out");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Sample", SampleDictionary, SampleHelp, out}).status, 0);
  ASSERT_EQ(std::remove((out + "/1").c_str()), 0);  // the container of keys 23
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
  EXPECT_EQ(check.status, 1);
  std::string first_line = check.err.substr(0, check.err.find('\n'));
  EXPECT_EQ(first_line.rfind(out + "/2: its first translation lies in container 0 at offset ", 0), 0u) << check.err;
  EXPECT_NE(first_line.find(": a word container before it is missing or damaged"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("word count is 306, but the word containers hold"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("check failed: 2 problems found\n"), std::string::npos) << check.err;
}

TEST(CheckUnwritten, HashInAWordAndLineFeedsInEntries) {
  ScratchDir dir;
  std::string out = dir.file("out");
  write_file(dir.file("words.txt"), "abcd#first\nabce#second\n");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Words", dir.file("words.txt"), SampleHelp, out}).status, 0);
  std::string container = read_file(out + "/0");
  size_t first = le_at(container, 148, 2);
  container[first + 3] = '#';  // abcd becomes a#cd
  write_file(out + "/0", container);
  std::string translations = read_file(out + "/66");
  translations[1] = '\n';  // first becomes f\nrst
  write_file(out + "/66", translations);
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
  EXPECT_EQ(check.status, 1);
  for (const std::string& named :
       {out + "/0: word \"a#cd\" at offset " + std::to_string(first) +
            " holds a \"#\", which no converter stores in a word\n",
        out + "/0: the translation of word \"a#cd\" at offset " + std::to_string(first) + " holds a line feed\n"}) {
    EXPECT_NE(check.err.find(named), std::string::npos) << named << check.err;
  }

  std::string dic = dir.file("d.dic"), idx = dir.file("d.idx");
  ASSERT_EQ(run_program(DICPACK_BINARY, {"er", "en-xx", dic, idx}, "Words\nabcd#first\nabce#second\n").status, 0);
  std::string dictionary = read_file(dic);
  size_t second = le_at(dictionary, 0, 2) + le_at(dictionary, le_at(dictionary, 0, 2), 2);
  dictionary[second + 4 + 2] = '\n';  // abce becomes ab\ne
  write_file(dic, dictionary);
  ProgramResult legacy = run_program(DICVIEW_BINARY, {"check", dic, idx});
  EXPECT_EQ(legacy.status, 1);
  EXPECT_NE(legacy.err.find(dic + ": word \"ab\ne\" at offset " + std::to_string(second) + " holds a line feed\n"),
            std::string::npos)
      << legacy.err;
}

// The tenth special character of a convert dictionary has code 10, the byte of a line feed: in a
// word or a translation it stands for that character, and check passes it.
TEST(CheckUnwritten, TenthSpecialCharacterIsNoLineFeed) {
  ScratchDir dir;
  std::string out = dir.file("out");
  write_file(dir.file("words.txt"),
             "caf\u00e9#coffee\nna\u00efve#naive\n\u00c6sir#gods\n\u00f3d#city\nem\u00e2#dash\n"
             "euro\u00e5#euro\nbad\u00c3#broken\n\u00f0emoji#smile\n\u00fcberm\u00e4\u00dfig#excessive\n");
  ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Words", dir.file("words.txt"), SampleHelp, out}).status, 0);
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
  EXPECT_EQ(check.status, 0) << check.err;
  ProgramResult dump = run_program(DICVIEW_BINARY, {"dump", out});
  EXPECT_NE(dump.out.find("\u00fcberm\u00e4\u00dfig#excessive\n"), std::string::npos) << dump.out;
}

}  // namespace
