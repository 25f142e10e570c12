// Fault injection in dicpack's output, on the shipped sample: writes cut short at any size give
// the same two files; a failing create, or a write that fails at any point of either file, stops
// the run with its message and status 1 and leaves the files as far as they got. Through the
// binary, a file-size limit makes the kernel cut a write short and fail the next one, also with
// the file-size signal at its default disposition.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dicpack/run.h"
#include "tests/faults/limited_run.h"
#include "tests/support/fault_calls.h"
#include "tests/support/program_run.h"

using namespace dicpack;

namespace {

const std::string SampleInput = "English-Russian sample\n" + read_file(SAMPLES_DIR "/en-ru.txt");

struct DicpackOutcome {
  int status = -1;
  std::string messages;
  FaultRecord record;
  bool dictionary_exists = false;
  bool index_exists = false;
  std::string dictionary;
  std::string index;
};

void read_outputs(const ScratchDir& dir, DicpackOutcome& outcome) {
  outcome.dictionary_exists = path_exists(dir.file("d.dic"));
  outcome.index_exists = path_exists(dir.file("d.idx"));
  if (outcome.dictionary_exists) outcome.dictionary = read_file(dir.file("d.dic"));
  if (outcome.index_exists) outcome.index = read_file(dir.file("d.idx"));
}

// `dicpack er en-ru d.dic d.idx` in-process, with `input` on standard input.
DicpackOutcome dicpack_in_process(const std::string& input, const FaultPlan& plan) {
  ScratchDir dir;
  write_file(dir.file("input.txt"), input);
  int saved_input = dup(0);
  int input_fd = open(dir.file("input.txt").c_str(), O_RDONLY);
  dup2(input_fd, 0);
  close(input_fd);

  DicpackOutcome outcome;
  {
    FaultInjection faults(plan);
    testing::internal::CaptureStderr();
    outcome.status = run_main(dicpack_main, {"dicpack", "er", "en-ru", dir.file("d.dic"), dir.file("d.idx")});
    outcome.messages = testing::internal::GetCapturedStderr();
    outcome.record = g_fault_record;
  }
  dup2(saved_input, 0);
  close(saved_input);
  read_outputs(dir, outcome);
  return outcome;
}

// The messages of a complete run up to `progress`.
std::string messages_until(const std::string& complete, const std::string& progress) {
  size_t at = complete.find(progress);
  EXPECT_NE(at, std::string::npos) << progress;
  return complete.substr(0, at + progress.size());
}

class DicpackFaults : public testing::Test {
 protected:
  void SetUp() override {
    reference = dicpack_in_process(SampleInput, {});
    ASSERT_EQ(reference.status, 0) << reference.messages;
  }
  DicpackOutcome reference;
};

}  // namespace

TEST_F(DicpackFaults, ShortWritesGiveTheSameFiles) {
  for (size_t max_write : {1, 7, 4096}) {
    SCOPED_TRACE(max_write);
    FaultPlan plan;
    plan.max_write = max_write;
    DicpackOutcome outcome = dicpack_in_process(SampleInput, plan);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.messages, reference.messages);
    EXPECT_EQ(outcome.dictionary, reference.dictionary);
    EXPECT_EQ(outcome.index, reference.index);
  }
}

TEST_F(DicpackFaults, FailingCreateLeavesTheOtherFileEmpty) {
  // Both files are attempted, the dictionary file first.
  for (int failing : {0, 1}) {
    SCOPED_TRACE(failing);
    FaultPlan plan;
    plan.failing_create = failing;
    DicpackOutcome outcome = dicpack_in_process(SampleInput, plan);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.messages, "Error creating output file\n");
    EXPECT_EQ(outcome.dictionary_exists, failing != 0);
    EXPECT_EQ(outcome.index_exists, failing != 1);
    EXPECT_EQ(outcome.dictionary + outcome.index, "");
  }
}

TEST_F(DicpackFaults, EveryFailingWriteStopsTheRunThere) {
  // Writes of at most 1000 bytes, so that both files fail at their start and part of the way.
  FaultPlan pieces;
  pieces.max_write = 1000;
  int writes = dicpack_in_process(SampleInput, pieces).record.writes;
  ASSERT_GT(writes, 2);
  for (int k = 0; k < writes; ++k) {
    SCOPED_TRACE("write call " + std::to_string(k));
    FaultPlan plan = pieces;
    plan.failing_write = k;
    DicpackOutcome outcome = dicpack_in_process(SampleInput, plan);
    bool in_dictionary = outcome.record.failed_file == "d.dic";
    ASSERT_TRUE(in_dictionary || outcome.record.failed_file == "d.idx");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.messages, messages_until(reference.messages, in_dictionary ? "Writing dictionary file... "
                                                                                 : "Writing index file... ") +
                                    "error\n");
    // The failing file holds the whole pieces written before the failure; a failure in the
    // dictionary file leaves the index file empty, one in the index file a complete dictionary.
    const std::string& partial = in_dictionary ? outcome.dictionary : outcome.index;
    const std::string& complete = in_dictionary ? reference.dictionary : reference.index;
    EXPECT_LT(partial.size(), complete.size());
    EXPECT_EQ(partial.size() % 1000, 0u);
    EXPECT_EQ(partial, complete.substr(0, partial.size()));
    EXPECT_EQ(in_dictionary ? outcome.index : outcome.dictionary, in_dictionary ? "" : reference.dictionary);
  }
}

TEST_F(DicpackFaults, WriteOfNothingIsAFailure) {
  // A write call that takes no byte would otherwise be repeated forever.
  FaultPlan plan;
  plan.failing_write = 0;
  plan.failed_write_result = 0;
  DicpackOutcome outcome = dicpack_in_process(SampleInput, plan);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.messages, messages_until(reference.messages, "Writing dictionary file... ") + "error\n");
  EXPECT_EQ(outcome.dictionary + outcome.index, "");
}

TEST_F(DicpackFaults, FileSizeLimitThroughTheBinary) {
  // No file may grow past 512 bytes: the write that reaches the limit takes the bytes up to it and
  // the next one fails with EFBIG, because the program ignores the signal the kernel sends then.
  const struct {
    const char* name;
    std::string input;
    const char* progress;
  } cases[] = {
      {"dictionary file", SampleInput, "Writing dictionary file... "},
      {"index file", "Small\ncat#кот\n", "Writing index file... "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DicpackOutcome complete = dicpack_in_process(c.input, {});
    ASSERT_EQ(complete.status, 0);
    ScratchDir dir;
    ProgramResult result =
        run_with_file_size_limit(DICPACK_BINARY, {"er", "en-ru", "d.dic", "d.idx"}, c.input, dir.path(), 512);
    DicpackOutcome outcome;
    read_outputs(dir, outcome);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, messages_until(complete.messages, c.progress) + "error\n");
    bool in_dictionary = std::string(c.progress) == "Writing dictionary file... ";
    EXPECT_EQ(outcome.dictionary, in_dictionary ? complete.dictionary.substr(0, 512) : complete.dictionary);
    EXPECT_EQ(outcome.index, in_dictionary ? "" : complete.index.substr(0, 512));
  }
}
