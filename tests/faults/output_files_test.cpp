// The output files of dicfit and dicimport: an output that is an input or another output is refused
// before anything is read or written, a run that fails (a full disk, a file-size limit) leaves an
// old file as it was and nothing else behind, and "-" is the standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/message.h"
#include "dicfit/dicfit.h"
#include "dicimport/dicimport.h"
#include "tests/faults/limited_run.h"
#include "tests/support/fault_calls.h"
#include "tests/support/import_sources.h"
#include "tests/support/program_run.h"

namespace {

const std::string Sample = std::string(SAMPLES_DIR) + "/en-ru.txt";

// A scratch directory holding a dictionary text, a tab-separated source and a dictd database.
struct Sources {
  ScratchDir dir;
  Sources() {
    write_file(dir.file("in.txt"), read_file(Sample));
    write_file(dir.file("t.txt"), "word\ttranslation\nhouse\tдом\n");
    DictdFiles dictd = dictd_files({{"haus", "Haus\n house\n"}, {"katze", "Katze\n cat\n"}});
    write_file(dir.file("de.index"), dictd.index);
    write_file(dir.file("de.dict"), dictd.data);
    symlink("in.txt", dir.file("link.txt").c_str());
    link(dir.file("in.txt").c_str(), dir.file("hard.txt").c_str());
    symlink("de.dict", dir.file("dict-link").c_str());
  }
  // Every file of the directory with its bytes.
  std::vector<std::pair<std::string, std::string>> contents() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : list_directory(dir.path())) files.push_back({name, read_file(dir.file(name))});
    return files;
  }
};

TEST(OutputFiles, AnOutputThatIsAnInputOrAnotherOutputIsRefused) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;  // run in the scratch directory
    const char* message;
  } cases[] = {
      {DICFIT_BINARY, {"-o", "in.txt", "e", "u", "in.txt"}, "dicfit: the output in.txt is the input in.txt"},
      {DICFIT_BINARY, {"-o", "./in.txt", "e", "u", "in.txt"}, "is the input in.txt"},
      {DICFIT_BINARY, {"-o", "link.txt", "e", "u", "in.txt"}, "is the input in.txt"},
      {DICFIT_BINARY, {"-o", "hard.txt", "e", "u", "in.txt"}, "is the input in.txt"},
      {DICFIT_BINARY, {"-o", "out.txt", "--dropped", "in.txt", "e", "u", "in.txt"}, "is the input in.txt"},
      {DICFIT_BINARY, {"-o", "t.txt", "--priority", "t.txt", "e", "u", "in.txt"}, "is the input t.txt"},
      {DICFIT_BINARY, {"-o", "o.txt", "--dropped", "o.txt", "e", "u", "in.txt"}, "the outputs o.txt and o.txt are one"},
      {DICFIT_BINARY, {"-o", "o.txt", "--dropped", "./o.txt", "e", "u", "in.txt"}, "are one file"},
      {DICFIT_BINARY, {"-o", "-", "--dropped", "-", "e", "u", "in.txt"}, "are one file"},
      {DICIMPORT_BINARY, {"t.txt", "t.txt"}, "dicimport: t.txt: this is the source's file t.txt"},
      {DICIMPORT_BINARY, {"de.index", "de.index"}, "this is the source's file de.index"},
      {DICIMPORT_BINARY, {"de.index", "de.dict"}, "this is the source's file de.dict"},
      {DICIMPORT_BINARY, {"de.dict", "./de.index"}, "this is the source's file de.index"},
      {DICIMPORT_BINARY, {"de.index", "dict-link"}, "this is the source's file de.dict"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Sources sources;
    auto before = sources.contents();
    ProgramResult run = run_program(c.program, c.arguments, "", sources.dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n"));
    EXPECT_EQ(run.out, "") << "refused before anything is read";
    EXPECT_EQ(sources.contents(), before);
  }
}

// Runs a program's entry point in-process with its messages captured.
struct InProcess {
  int status;
  std::string messages;
};
InProcess run_in_process(int (*main_function)(int, char**), const std::vector<std::string>& arguments) {
  std::string messages;
  ScopedMessageSink capture(capturing_sink(messages));
  testing::internal::CaptureStdout();  // dicfit's report
  int status = run_main(main_function, arguments);
  testing::internal::GetCapturedStdout();
  return {status, messages};
}

// A run whose last write fails as on a full disk: its old output stays as it was, and no
// temporary file is left beside it.
TEST(OutputFiles, FullDiskLeavesTheOldFile) {
  struct Case {
    int (*main_function)(int, char**);
    std::vector<std::string> arguments;  // the output is the last one, "out.txt"
  } cases[] = {
      {dicimport::dicimport_main, {"dicimport", "t.txt", "out.txt"}},
      {dicfit::dicfit_main, {"dicfit", "e", "u", "in.txt", "-o", "out.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    Sources sources;
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      if (argument.ends_with(".txt")) argument = sources.dir.file(argument);
    }
    write_file(sources.dir.file("out.txt"), "an old file\n");
    auto before = sources.contents();
    int writes;
    {
      FaultInjection counting(FaultPlan{});
      ASSERT_EQ(run_in_process(c.main_function, arguments).status, 0);
      writes = g_fault_record.writes;
    }
    write_file(sources.dir.file("out.txt"), "an old file\n");
    FaultPlan full;
    full.failing_write = writes - 1;
    FaultInjection faults(full);
    InProcess run = run_in_process(c.main_function, arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.messages.find("out.txt"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("No space left on device"), std::string::npos) << run.messages;
    EXPECT_EQ(sources.contents(), before);
  }
}

// A file-size limit as `ulimit -f` sets it: the write past it fails and is reported, instead of the
// signal ending the program and leaving a cut file.
TEST(OutputFiles, FileSizeLimitLeavesTheOldFile) {
  Sources sources;
  std::string lines;  // a source of 20000 bytes; every line of it is discarded by convert
  for (int i = 0; i < 2000; ++i) lines += "entry" + std::to_string(100000 + i) + "\tx\n";
  write_file(sources.dir.file("big.txt"), lines);
  write_file(sources.dir.file("discarded.txt"), std::string(2000, '\n'));
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {
      {DICIMPORT_BINARY, {"big.txt", "out.txt"}},
      // The dropped list, a line number and a reason for each empty line, is larger than the input.
      {DICFIT_BINARY, {"-o", "fit.txt", "--dropped", "out.txt", "e", "u", "discarded.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    write_file(sources.dir.file("out.txt"), "an old file\n");
    auto before = sources.contents();
    ProgramResult run = run_with_file_size_limit(c.program, c.arguments, "", sources.dir.path(), 8192);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("out.txt: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_EQ(sources.contents(), before);
  }
}

TEST(OutputFiles, DashIsTheStandardOutput) {
  Sources sources;
  ProgramResult imported = run_program(DICIMPORT_BINARY, {"t.txt", "-"}, "", sources.dir.path());
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "word#translation\nhouse#дом\n");
  // The fitted text takes the standard output, and the report goes to the standard error stream.
  ProgramResult fitted = run_program(DICFIT_BINARY, {"-o", "-", "e", "u", "in.txt"}, "", sources.dir.path());
  EXPECT_EQ(fitted.status, 0) << fitted.err;
  EXPECT_EQ(fitted.out, read_file(Sample));
  EXPECT_NE(fitted.err.find("the output converts"), std::string::npos);
  EXPECT_FALSE(path_exists(sources.dir.file("-")));
}

}  // namespace
