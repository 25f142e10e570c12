// Fault injection in convert's writing phase, on the shipped sample: writes cut short at any size
// give the same chunk files; a create or a write that fails at any point of the phase stops the
// run with its message and status 1, and leaves exactly the chunk files written before it, the
// failing one as far as it got. Through the binary, a file-size limit does the same, also with the
// file-size signal at its default disposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/convert/convert_in_process.h"
#include "tests/faults/limited_run.h"
#include "tests/support/fault_calls.h"

namespace {

struct ConvertOutcome {
  InProcessRun run;
  FaultRecord record;
  std::map<std::string, std::string> files;  // chunk file name to contents
};

ConvertOutcome convert_sample(const ScratchDir& dir, const FaultPlan& plan) {
  ConvertOutcome outcome;
  {
    FaultInjection faults(plan);
    outcome.run = convert_in_process(dir, "e", "u", "Sample", read_file(SAMPLES_DIR "/en-ru.txt"),
                                     read_file(SAMPLES_DIR "/help.txt"));
    outcome.record = g_fault_record;
  }
  for (const std::string& name : list_directory(outcome.run.output))
    outcome.files[name] = chunk_file(outcome.run, std::stoi(name));
  return outcome;
}

// The messages of a complete run up to the progress text of the phase that writes `chunk`.
std::string messages_until_writing(const std::string& complete, const std::string& chunk) {
  int number = std::stoi(chunk);
  const char* progress = number < 64    ? "Writing word chunks... "
                         : number == 64 ? "Writing index chunk... "
                                        : "Writing translation chunks... ";
  size_t at = complete.find(progress);
  EXPECT_NE(at, std::string::npos) << progress;
  return complete.substr(0, at + std::string(progress).size());
}

class ConvertFaults : public testing::Test {
 protected:
  void SetUp() override {
    ScratchDir dir;
    reference = convert_sample(dir, {});
    ASSERT_EQ(reference.run.status, 0) << reference.run.messages;
  }
  ConvertOutcome reference;
};

}  // namespace

TEST_F(ConvertFaults, ShortWritesGiveTheSameChunkFiles) {
  for (size_t max_write : {1, 5, 1000}) {
    SCOPED_TRACE(max_write);
    ScratchDir dir;
    FaultPlan plan;
    plan.max_write = max_write;
    ConvertOutcome outcome = convert_sample(dir, plan);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.messages, reference.run.messages);
    EXPECT_EQ(outcome.files, reference.files);
    EXPECT_GT(outcome.record.writes, reference.record.writes);
  }
}

TEST_F(ConvertFaults, EveryFailingCreateStopsTheRunThere) {
  const std::vector<std::string>& order = reference.record.created;  // word chunks, 65, 66 on, 64 last
  ASSERT_GT(order.size(), 4u);
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE("create of chunk " + order[k]);
    ScratchDir dir;
    FaultPlan plan;
    plan.failing_create = static_cast<int>(k);
    ConvertOutcome outcome = convert_sample(dir, plan);
    EXPECT_EQ(outcome.run.status, 1);
    EXPECT_EQ(outcome.run.messages, messages_until_writing(reference.run.messages, order[k]) +
                                        "fatal: cannot create chunk " + order[k] + ": Permission denied\n");
    std::map<std::string, std::string> written;
    for (size_t i = 0; i < k; ++i) written[order[i]] = reference.files[order[i]];
    EXPECT_EQ(outcome.files, written);
  }
}

TEST_F(ConvertFaults, EveryFailingWriteStopsTheRunThere) {
  // Writes of at most 1000 bytes, so that the larger chunks fail part of the way through.
  FaultPlan pieces;
  pieces.max_write = 1000;
  ScratchDir pieces_dir;
  int writes = convert_sample(pieces_dir, pieces).record.writes;
  ASSERT_GT(writes, static_cast<int>(reference.record.created.size()));
  for (int k = 0; k < writes; ++k) {
    SCOPED_TRACE("write call " + std::to_string(k));
    ScratchDir dir;
    FaultPlan plan = pieces;
    plan.failing_write = k;
    ConvertOutcome outcome = convert_sample(dir, plan);
    const std::string& failed = outcome.record.failed_file;
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(outcome.run.status, 1);
    EXPECT_EQ(outcome.run.messages,
              messages_until_writing(reference.run.messages, failed) + "write error: No space left on device\n");
    // Every chunk before the failing one is complete; the failing one holds the whole pieces
    // written before the failure; nothing after it was created.
    ASSERT_EQ(outcome.record.created.back(), failed);
    for (const std::string& name : outcome.record.created) {
      const std::string& expected = reference.files[name];
      if (name != failed) {
        EXPECT_EQ(outcome.files[name], expected) << name;
        continue;
      }
      const std::string& partial = outcome.files[name];
      EXPECT_LT(partial.size(), expected.size());
      EXPECT_EQ(partial.size() % 1000, 0u);
      EXPECT_EQ(partial, expected.substr(0, partial.size()));
    }
    EXPECT_EQ(outcome.files.size(), outcome.record.created.size());
  }
}

TEST_F(ConvertFaults, FileSizeLimitThroughTheBinary) {
  // Chunk files are written word containers first, then the help chunk and the translation
  // containers, the index chunk last; the first one larger than the limit fails with EFBIG.
  constexpr size_t Limit = 512;
  std::vector<std::string> order;
  for (const auto& [name, bytes] : reference.files) order.push_back(name);
  auto write_rank = [](const std::string& name) {
    int number = std::stoi(name);
    return number < 64 ? number : number == 64 ? 1 << 20 : number;
  };
  std::sort(order.begin(), order.end(),
            [&](const std::string& a, const std::string& b) { return write_rank(a) < write_rank(b); });
  auto failing = std::find_if(order.begin(), order.end(),
                              [&](const std::string& name) { return reference.files.at(name).size() > Limit; });
  ASSERT_NE(failing, order.end());

  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), read_file(SAMPLES_DIR "/en-ru.txt"));
  write_file(dir.file("help.txt"), read_file(SAMPLES_DIR "/help.txt"));
  ProgramResult result = run_with_file_size_limit(
      CONVERT_BINARY, {"e", "u", "Sample", "dictionary.txt", "help.txt", "out"}, "", dir.path(), Limit);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            messages_until_writing(reference.run.messages, *failing) + "write error: " + std::strerror(EFBIG) + "\n");
  std::map<std::string, std::string> expected;
  for (auto name = order.begin(); name != failing; ++name) expected[*name] = reference.files.at(*name);
  expected[*failing] = reference.files.at(*failing).substr(0, Limit);
  std::map<std::string, std::string> files;
  for (const std::string& name : list_directory(dir.file("out"))) files[name] = read_file(dir.file("out/" + name));
  EXPECT_EQ(files, expected);
}
