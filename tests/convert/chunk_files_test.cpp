// Chunk files: the whole run of the smallest dictionary byte for byte, chunk numbering and the
// order of writing, and files that cannot be created or written.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_output.h"
#include "common/layouts.h"
#include "tests/convert/convert_in_process.h"
#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

namespace {

std::string repeat(const std::string& part, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += part;
  return s;
}

// File calls that record the chunk files in order of creation and can be made to fail.
std::vector<std::string> g_created;
int g_fail_create_of = -1;    // chunk number whose creation fails with EACCES
int g_fail_write_of = -1;     // chunk number whose first write fails as g_write_result says
ssize_t g_write_result = -1;  // -1 (errno ENOSPC) or 0
bool g_short_writes = false;  // every write call takes one byte
bool g_fail_close = false;    // closing fails with EIO
int g_current_chunk = -1;

int recording_create(const char* path) {
  std::string name = path;
  name = name.substr(name.rfind('/') + 1);
  g_current_chunk = std::stoi(name);
  if (g_current_chunk == g_fail_create_of) {
    errno = EACCES;
    return -1;
  }
  g_created.push_back(name);
  return PosixFileCalls.create(path);
}

ssize_t recording_write(int fd, const void* data, size_t length) {
  if (g_current_chunk == g_fail_write_of) {
    errno = ENOSPC;
    return g_write_result;
  }
  return PosixFileCalls.write(fd, data, g_short_writes ? 1 : length);
}

int recording_close(int fd) {
  int result = PosixFileCalls.close(fd);
  if (!g_fail_close) return result;
  errno = EIO;
  return -1;
}

class ChunkFiles : public testing::Test {
 protected:
  void SetUp() override {
    g_created.clear();
    g_fail_create_of = g_fail_write_of = -1;
    g_write_result = -1;
    g_short_writes = g_fail_close = false;
    g_file_calls = {recording_create, recording_write, recording_close};
  }
  void TearDown() override { g_file_calls = PosixFileCalls; }
};

const std::string SmallestRunMessages =
    "reading dictionary...\n1 words loaded, 0 lines discarded\nTotal 1 chunks\nNumber of base words = 1\n"
    "Max chunk length = 1 (key=22)\nMax chunks on index = 1\nCorrected chunks = 0\n"
    "max word container size = 160\nmax translation container size = 1\nbytes saved with compression = 0\n"
    "Writing word chunks... done\nWriting translation chunks... done\nWriting index chunk... done\n";

}  // namespace

TEST(ChunkFilesBinary, SmallestDictionaryByteForByte) {
  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), "ab#x\n");
  write_file(dir.file("help.txt"), "");
  ProgramResult result = run_program(
      CONVERT_BINARY, {"e", "w", "demo", dir.file("dictionary.txt"), dir.file("help.txt"), dir.file("out")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, SmallestRunMessages);
  EXPECT_EQ(list_directory(dir.file("out")), (std::vector<std::string>{"0", "64", "65", "66"}));

  // Base container 0, slot 0 at 150, slots 1 to 72 and the end field at 154, one ChunkEntry, the
  // record of "ab" with its 1-byte translation, and the terminator.
  std::string word_chunk = bytes_of({0, 0, 0x96, 0}) + repeat(bytes_of({0x9A, 0}), 73) + bytes_of({0x9A, 0, 0, 0}) +
                           bytes_of({0x02, 0x01, 'a', 'b', 0, 0});
  EXPECT_EQ(read_file(dir.file("out/0")), word_chunk);
  EXPECT_EQ(read_file(dir.file("out/65")), " ");
  EXPECT_EQ(read_file(dir.file("out/66")), "x");
  std::string index_chunk =
      bytes_of({0x21, 0, 1, 0, 0, 0, 0, 2, 4, 1, 0xA0, 0, 1, 0, 0, 0, 4, 'd', 'e', 'm', 'o'}) + std::string(11, '\0') +
      std::string(reinterpret_cast<const char*>(LayoutTableE.data()), 256) + std::string(64, '\0');
  EXPECT_EQ(read_file(dir.file("out/64")), index_chunk);
}

TEST_F(ChunkFiles, WrittenInOrderWithGapsInTheNumbering) {
  ScratchDir dir;
  // Index 63 (keys 9 9) and index 0; two translations too long to share a container.
  InProcessRun run = convert_in_process(dir, "e", "w", "gaps",
                                        "wx#" + std::string(16000, 'w') + "\nab#" + std::string(16000, 'a') + "\n", "");
  ASSERT_EQ(run.status, 0) << run.messages;
  EXPECT_EQ(g_created, (std::vector<std::string>{"0", "63", "65", "66", "67", "64"}));
  EXPECT_EQ(list_directory(run.output), (std::vector<std::string>{"0", "63", "64", "65", "66", "67"}));
  EXPECT_EQ(chunk_file(run, 66), std::string(16000, 'a'));  // index 0 comes first in the record loop
  EXPECT_EQ(chunk_file(run, 67), std::string(16000, 'w'));
}

TEST_F(ChunkFiles, ShortWritesAreContinued) {
  g_short_writes = true;
  ScratchDir dir;
  InProcessRun run = convert_in_process(dir, "e", "w", "demo", "ab#x\n", "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.messages, SmallestRunMessages);
  EXPECT_EQ(chunk_file(run, 0).size(), 160u);
  EXPECT_EQ(chunk_file(run, 64).size(), 352u);
}

TEST_F(ChunkFiles, FailuresStopTheRunAndKeepWhatWasWritten) {
  const std::string before_translations = "Writing word chunks... done\nWriting translation chunks... ";
  const struct {
    const char* name;
    int fail_create_of, fail_write_of;
    ssize_t write_result;
    bool fail_close;
    std::string messages_end;
    std::vector<std::string> files;
  } cases[] = {
      {"creation",
       65,
       -1,
       -1,
       false,
       before_translations + "fatal: cannot create chunk 65: Permission denied\n",
       {"0"}},
      {"write error",
       -1,
       66,
       -1,
       false,
       before_translations + "write error: No space left on device\n",
       {"0", "65", "66"}},
      {"write of nothing", -1, 0, 0, false, "Writing word chunks... write error: Input/output error\n", {"0"}},
      {"close", -1, -1, -1, true, "Writing word chunks... write error: Input/output error\n", {"0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g_fail_create_of = c.fail_create_of;
    g_fail_write_of = c.fail_write_of;
    g_write_result = c.write_result;
    g_fail_close = c.fail_close;
    ScratchDir dir;
    InProcessRun run = convert_in_process(dir, "e", "w", "demo", "ab#xyz\n", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.ends_with(c.messages_end)) << run.messages;
    EXPECT_EQ(list_directory(run.output), c.files);
  }
}

TEST(ChunkFilesBinary, WriteErrorCarriesTheSystemText) {
  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), "ab#" + std::string(600, 'x') + "\n");
  write_file(dir.file("help.txt"), "");
  // No file may grow past 512 bytes (the messages stay below that); with the signal ignored, the
  // write that passes the limit fails with EFBIG after the first 512 bytes of chunk 66.
  ProgramResult result =
      run_program("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", CONVERT_BINARY, "e", "w", "demo",
                              dir.file("dictionary.txt"), dir.file("help.txt"), dir.file("out")});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with("Writing translation chunks... write error: File too large\n")) << result.err;
  EXPECT_EQ(list_directory(dir.file("out")), (std::vector<std::string>{"0", "65", "66"}));
  EXPECT_EQ(read_file(dir.file("out/66")), std::string(512, 'x'));
}
