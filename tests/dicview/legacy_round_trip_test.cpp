// dicpack's output read back by dicview: dump gives back every accepted entry, find finds exactly
// the entries of every prefix of 1 to 5 keys and of every full key sequence, check passes, and a
// corrupted header, chunk-list entry or record is reported by check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/layout_choices.h"
#include "dicview/commands.h"
#include "dicview/key_prefix.h"
#include "dicview/legacy_reader.h"
#include "tests/dicview/dicview_in_process.h"
#include "tests/dicview/generated_dictionary.h"
#include "tests/dicview/round_trip_support.h"
#include "tests/support/byte_text.h"

using namespace dicview;

namespace {

// SAMPLES_DIR comes from the build as a compile definition.
const std::string SampleDictionary = std::string(SAMPLES_DIR) + "/en-ru.txt";

// Packs `text` (description line first) with the real binary into `dir` and reads it back every way.
void expect_dicpack_round_trip(const ScratchDir& dir, const std::string& layout, const std::string& text,
                               const std::vector<ExpectedEntry>& entries) {
  // Runs the real dicpack binary with the layout, the direction "xx-yy" and both output paths, and
  // feeds `text` as its input.
  std::string dic = dir.file("d.dic"), idx = dir.file("d.idx");
  ProgramResult packed = run_program(DICPACK_BINARY, {layout, "xx-yy", dic, idx}, text);
  ASSERT_EQ(packed.status, 0) << packed.err;

  ProgramResult dump = run_program(DICVIEW_BINARY, {"dump", dic, idx});
  EXPECT_EQ(dump.status, 0) << dump.err;
  // Both sides are compared as sorted lines, so the order of dump's output does not matter.
  EXPECT_EQ(sorted_lines(dump.out), sorted_lines(entries));
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", dic, idx});
  EXPECT_EQ(check.status, 0) << check.err;
  // A passing check must also write nothing to standard error.
  EXPECT_EQ(check.err, "");

  // The in-process loader's messages are captured and thrown away. Only the find and key checks
  // below judge it.
  testing::internal::CaptureStderr();
  load_legacy_dictionary(dic, idx);
  testing::internal::GetCapturedStderr();
  // Every key prefix of 1 to 5 keys, and every full key sequence, must find exactly the entries
  // that carry it.
  expect_find_exact(entries, 1, 5, find_legacy);
  expect_word_keys(entries, false);
}

TEST(DicpackRoundTrip, ShippedSample) {
  ScratchDir dir;
  std::string sample = read_file(SampleDictionary);
  // `true` gives dicpack's keys: the keys of the first 10 characters of each word.
  std::vector<ExpectedEntry> entries = entries_of(sample, LayoutTable1, true);
  expect_dicpack_round_trip(dir, "er", "English-Russian sample\n" + sample, entries);
}

TEST(DicpackRoundTrip, GeneratedForEveryLayout) {
  // One case for each layout dicpack accepts. Each case gets its own seed, so a failure can be
  // reproduced on its own.
  const LayoutCase cases[] = {
      {"er", &LayoutTable1, WordScript::latin_digits},
      {"se", &LayoutTableN, WordScript::cyrillic},
      {"te", legacy_layout(2)->table, WordScript::cyrillic},
  };
  uint32_t seed = 100;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::string("layout ") + c.layout);
    GeneratedDictionary dictionary = generate_dictionary(c.script, EncodingMode::utf8, *c.table, seed++);
    // dicpack keys only the first 10 characters of a word.
    std::vector<ExpectedEntry> entries = entries_of(dictionary.text, *c.table, true);
    ScratchDir dir;
    expect_dicpack_round_trip(dir, c.layout, "Generated\n" + dictionary.text, entries);
  }
}

// Offset of the key level table `level`, as the index file's header gives it.
size_t level_table(const std::string& index, int level) {
  // The header holds one 4-byte little-endian offset per key level, starting with level 1. For
  // example, level 2 is read at LevelOffsetsField + 4.
  return le_at(index, LevelOffsetsField + 4 * static_cast<size_t>(level - 1), 4);
}

TEST(DicpackRoundTrip, CorruptedBytesAreReported) {
  struct Case {
    const char* what;
    bool index_file;
    std::function<size_t(const std::string&)> offset;  // of the byte to change
    uint8_t value;
    const char* message;
  };
  // Each case changes one byte of a freshly packed sample. check must exit with 1 and name the
  // fault, while dump and info may refuse the file (status 2) but must end normally.
  const Case cases[] = {
      {"number of key levels", true, [](const std::string&) { return size_t{8}; }, 6, "byte 8 is 6, not 5"},
      {"key level 2 table entry of keys 33", true, [](const std::string& f) { return level_table(f, 2) + 2 * 9; }, 0x33,
       "key level 2: the chunk list of keys 33 begins at entry"},
      {"offset in a chunk list", true, [](const std::string& f) { return f.size() - 3; }, 0x01,
       "which is not the start of a word record"},
      {"end bit of the last chunk list", true, [](const std::string& f) { return f.size() - 1; }, 0x00,
       "runs to the end of the chunk-list area without an end bit"},
      {"name length of a word record", false,
       [](const std::string& f) { return size_t{static_cast<uint8_t>(f[0])} + 2; }, 0xF0,
       "too short for its 4 header bytes and a name of 240 bytes"},
      {"a letter of a word", false, [](const std::string& f) { return size_t{static_cast<uint8_t>(f[0])} + 4; }, 'z',
       "cannot be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string dic = dir.file("d.dic"), idx = dir.file("d.idx");
    // The sample is packed again for each case, so earlier changes never add up.
    ASSERT_EQ(run_program(DICPACK_BINARY, {"er", "en-ru", dic, idx}, "Sample\n" + read_file(SampleDictionary)).status,
              0);
    std::string path = c.index_file ? idx : dic;
    std::string bytes = read_file(path);
    // `at` throws when an offset falls outside the file, which ends the case with an error instead
    // of writing past the string.
    bytes.at(c.offset(bytes)) = static_cast<char>(c.value);
    write_file(path, bytes);
    ProgramResult check = run_program(DICVIEW_BINARY, {"check", dic, idx});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
    for (const char* command : {"dump", "info"}) {
      int status = run_program(DICVIEW_BINARY, {command, dic, idx}).status;
      // Only check is required to spot the damage; the other commands just must not fail in any
      // other way.
      EXPECT_TRUE(status == 0 || status == 2) << command;
    }
  }
}

}  // namespace
