// The dictionary file: help record, word records, split offsets, the limits of the record
// format, and writing both output files through short and failing writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_output.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
#include "dicpack/output_files.h"
#include "dicpack/run_state.h"
#include "tests/dicpack/dicpack_run.h"

using namespace dicpack;

namespace {

// One word after the description line gives the help record followed by a single word record, and
// standard error then reports the chunk statistics and both writes in that order.
TEST(DicpackDictionaryFile, HelpRecordThenWordRecords) {
  DicpackRun run = run_dicpack("er", "d\ncat#кот\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  uint32_t help_length = help_record_length(run);
  // After its own two-byte length, the help record holds the little-endian value 13 and a 13-byte
  // blank-padded "Help" title.
  EXPECT_EQ(run.dictionary.substr(2, 15), std::string("\x0D\x00Help         ", 15));
  EXPECT_EQ(run.dictionary.size(), help_length + 10);
  // The word record is 10 bytes: its length 10, word length 3, split offset 0, then "cat" and кот
  // in the internal code, so 4 + 3 + 3 = 10.
  EXPECT_EQ(run.dictionary.substr(help_length), std::string("\x0A\x00\x03\x00"
                                                            "cat\xEA\xEE\xF2",
                                                            10));
  EXPECT_EQ(run.result.err.substr(run.result.err.find("Corrected")),
            "Corrected chunks = 0\nWriting dictionary file... done\nWriting index file... done\n");
}

// Byte 3 of the first word record is the split offset. The same translation gives 3 under er, the
// start of бежать after "v. ", and 0 under se and te.
TEST(DicpackDictionaryFile, SplitOffsetStoredForErOnly) {
  const struct {
    const char* layout;
    const char* line;
    uint8_t split_offset;
  } cases[] = {{"er", "cat#v. бежать", 3}, {"se", "кот#v. бежать", 0}, {"te", "кот#v. бежать", 0}};
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack(c.layout, std::string("d\n") + c.line + "\n");
    ASSERT_EQ(run.result.status, 0) << c.layout << run.result.err;
    EXPECT_EQ(static_cast<uint8_t>(run.dictionary.at(help_record_length(run) + 3)), c.split_offset) << c.layout;
  }
}

// compute_split_offset gives the start of the first blank-separated word holding a Cyrillic run
// that no full stop follows, or 0 when there is none. In "(разг.) дом" the run разг ends at a full
// stop, so the result is 8, the byte after "(разг.) ".
TEST(DicpackDictionaryFile, SplitOffsetOfTheFirstCyrillicRunWithoutFullStop) {
  start_run(*legacy_layout_by_code("er"));
  const struct {
    std::string translation;  // internal code
    size_t split_offset;
  } cases[] = {
      {"v. \xE1\xE5\xE6\xE0\xF2\xFC", 3},       // v. бежать
      {"\xF1\xF3\xF9. \xE4\xEE\xEC", 5},        // сущ. дом
      {"\xF2.\xE5. \xE4\xEE\xEC", 5},           // т.е. дом
      {"(\xF0\xE0\xE7\xE3.) \xE4\xEE\xEC", 8},  // (разг.) дом
      {"(\xF0\xE0\xE7\xE3.)\xE4\xEE\xEC", 0},   // (разг.)дом
      {"\xEA\xEE\xF2", 0},                      // кот
      {"go away", 0},
      {"to (\xE2\xF1\x80.) x", 3},  // to (всё.) x: the run before ё qualifies
      {"a \xE3.\x80\xE6", 2},       // a г.ёж: the run after ё qualifies
      {"a \xE3. b.\xE4.", 0},       // every run followed by a full stop
      {"x\ty \xE4", 4},             // only the blank separates words
  };
  for (const auto& c : cases) EXPECT_EQ(compute_split_offset(c.translation), c.split_offset) << c.translation;
  // Under layout ids 1 and 2 the function returns 0 for a translation that gives 3 under er.
  for (uint8_t id : {1, 2}) {
    g_run.settings.layout_id = id;
    EXPECT_EQ(compute_split_offset("v. \xE1\xE5\xE6"), 0u);
  }
}

// A 255-byte word and a split offset of 255 still fit. One byte more in either stops the run with
// a fatal message and writes no output.
TEST(DicpackDictionaryFile, WordAndSplitOffsetLimits) {
  const std::string long_word(256, 'a');
  const struct {
    std::string line;
    const char* message;  // empty: the run completes
  } cases[] = {
      {std::string(255, 'a') + "#x", ""},
      {long_word + "#x", "fatal: word aaa"},
      {"a#" + std::string(254, 'x') + " \xD0\xBA\xD0\xBE\xD1\x82", ""},
      {"a#" + std::string(255, 'x') + " \xD0\xBA\xD0\xBE\xD1\x82", "fatal: split offset of word a exceeds 255\n"},
  };
  for (const auto& c : cases) {
    // The cat line comes first, so each tested line is loaded as the second word.
    DicpackRun run = run_dicpack("er", "d\ncat#x\n" + c.line + "\n");
    if (*c.message == 0) {
      EXPECT_EQ(run.result.status, 0) << run.result.err;
      continue;
    }
    EXPECT_EQ(run.result.status, 1);
    // Searching back from size() - 2 skips the trailing line feed, so this takes the last line of
    // standard error.
    std::string last_line = run.result.err.substr(run.result.err.rfind('\n', run.result.err.size() - 2) + 1);
    EXPECT_EQ(last_line.rfind(c.message, 0), 0u) << last_line;
    // A fatal stop leaves neither file with any content.
    EXPECT_EQ(run.dictionary, "");
    EXPECT_EQ(run.index, "");
  }
  DicpackRun run = run_dicpack("er", "d\n" + long_word + "#x\n");
  EXPECT_NE(run.result.err.find("fatal: word " + long_word + " is longer than 255 bytes\n"), std::string::npos);
}

// Filler lines "a#xxx..." whose records add up to exactly `total` bytes.
std::string filler_lines(size_t total) {
  std::string lines;
  // A line of "a#" plus n - 5 x's makes a record of n bytes: 4 header bytes, the one-byte word and
  // n - 5 translation bytes.
  auto add = [&](size_t record_length) { lines += "a#" + std::string(record_length - 5, 'x') + "\n"; };
  // Full 20,000-byte records come first. The rest, between 20,000 and 39,999 bytes, is split in
  // two, so no line reaches the 24,000 bytes at which loading discards it. For a total of 50,000
  // this gives one record of 20,000 and two of 15,000. The count assumes a total of at least
  // 40,000.
  size_t count = total / 20000 - 1;
  for (size_t i = 0; i < count; ++i) add(20000);
  size_t rest = total - count * 20000;
  add(rest / 2);
  add(rest - rest / 2);
  return lines;
}

TEST(DicpackDictionaryFile, RecordOffsetsBelow8388608) {
  constexpr size_t Limit = size_t{1} << 23;
  // Record offsets count from the start of the file, so each filler total below leaves out the
  // help record.
  size_t help_length = help_record_length(run_dicpack("er", "d\n"));

  // The last record starts at 2^23 - 1: its chunk-list entry is FF FF FF, end bit included.
  DicpackRun fits = run_dicpack("er", "d\n" + filler_lines(Limit - 1 - help_length) + "d#x\n");
  ASSERT_EQ(fits.result.status, 0) << fits.result.err;
  // The record "d#x" is 6 bytes, so starting at 2^23 - 1 it ends at 2^23 + 5.
  EXPECT_EQ(fits.dictionary.size(), Limit + 5);
  // Offset 0x7FFFFF is stored as FF FF 7F, and the end bit turns its last byte into FF.
  EXPECT_EQ(fits.index.substr(fits.index.size() - 3), "\xFF\xFF\xFF");

  // One byte more of filler moves d's record to offset 2^23, which the 23 offset bits below the
  // end bit cannot hold.
  DicpackRun over = run_dicpack("er", "d\n" + filler_lines(Limit - help_length) + "d#x\n");
  EXPECT_EQ(over.result.status, 1);
  // The stop follows the loading summary and comes before either file is written.
  EXPECT_NE(over.result.err.find("words loaded, 0 lines discarded\nfatal: dictionary file exceeds 8388608 bytes\n"),
            std::string::npos);
  EXPECT_EQ(over.dictionary, "");
  EXPECT_EQ(over.index, "");
}

// Writes that take at most 7 bytes each, and writes that fail.
ssize_t short_write(int fd, const void* bytes, size_t length) { return ::write(fd, bytes, length < 7 ? length : 7); }
ssize_t failing_write(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// The file that one of the two writers produces with the given write call, and its messages.
struct WriteOutcome {
  bool completed;
  std::string messages;
  std::string file;
};

// Builds an in-process run with empty key levels, so the chunk-list area holds only entry 0. It
// fills a 5000-byte image with the pattern i * 7, then runs one writer through the given write
// call on a scratch file.
WriteOutcome write_with(bool index_file, ssize_t (*write)(int, const void*, size_t)) {
  start_run(*legacy_layout_by_code("er"));
  create_key_levels();
  build_chunk_list_area();
  std::vector<uint8_t>& image = g_run.dictionary_image.bytes;
  image.assign(5000, 0);
  for (size_t i = 0; i < 5000; ++i) image[i] = static_cast<uint8_t>(i * 7);
  ScratchDir dir;
  // The descriptor goes into the run's output files, which is where the writer takes it from.
  int& fd = index_file ? g_run.output_files.index_fd : g_run.output_files.dictionary_fd;
  fd = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  g_file_calls.write = write;
  PhaseResult result = run_phase(index_file ? write_index_file : write_dictionary_file);
  WriteOutcome outcome{result.completed, result.messages, ""};
  // The real write call is restored before any check, so code that runs later writes through it.
  g_file_calls = PosixFileCalls;
  EXPECT_EQ(fd, -1) << "the file is closed either way";
  outcome.file = read_file(dir.file("out"));
  return outcome;
}

TEST(DicpackOutputFiles, ShortWritesContinueAndFailedWritesStop) {
  for (bool index_file : {false, true}) {
    std::string progress = index_file ? "Writing index file... " : "Writing dictionary file... ";
    WriteOutcome whole = write_with(index_file, PosixFileCalls.write);
    ASSERT_TRUE(whole.completed);
    // With no words, the index is the fixed part plus entry 0.
    EXPECT_EQ(whole.file.size(), index_file ? index_file_size(0, 1) : 5000u);

    WriteOutcome pieces = write_with(index_file, short_write);
    EXPECT_TRUE(pieces.completed) << progress;
    EXPECT_EQ(pieces.messages, progress + "done\n");
    // Writing in 7-byte pieces must give exactly the same bytes as whole writes.
    EXPECT_EQ(pieces.file, whole.file) << progress;

    WriteOutcome failed = write_with(index_file, failing_write);
    EXPECT_FALSE(failed.completed) << progress;
    // A failed write ends the progress line with "error" instead of "done".
    EXPECT_EQ(failed.messages, progress + "error\n");
  }
}

}  // namespace
