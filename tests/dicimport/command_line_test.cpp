// dicimport's command line: help, version, usage errors, unreadable sources and unwritable output.
#include <gtest/gtest.h>

#include "tests/dicimport/dicimport_run.h"
#include "tests/support/program_run.h"

TEST(DicimportCommandLine, HelpAndVersion) {
  ProgramResult help = run_dicimport({"--help"});
  EXPECT_EQ(help.status, 0);
  // The check passes only when the text begins with the usage line, because rfind from position 0
  // can match nowhere else; -h must then give exactly the same text.
  EXPECT_EQ(help.out.rfind("Usage: dicimport [OPTIONS] SOURCE [OUT_FILE]\n", 0), 0u);
  EXPECT_EQ(run_dicimport({"-h"}).out, help.out);
  ProgramResult version = run_dicimport({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("dicimport ", 0), 0u);
}

// Each case is a separate run that must end with status 2 and print its message somewhere on
// stderr. /dev/full can be opened, so that case fails only at the first write, not at creation.
TEST(DicimportCommandLine, TroubleEndsWithStatus2AndARemedy) {
  ScratchDir dir;
  write_file(dir.file("t.txt"), "word\ttranslation\n");
  // The length is given because the bytes start with a NUL, which would end a string built from
  // the literal alone.
  write_file(dir.file("binary"), std::string("\0\1\2", 3));
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{}, "dicimport: no SOURCE given; usage: dicimport"},
      {{"--frobnicate", dir.file("t.txt")}, "dicimport: unknown option --frobnicate; see dicimport --help"},
      {{dir.file("t.txt"), "out", "more"}, "dicimport: too many arguments"},
      {{dir.file("t.txt"), "--separator"}, "dicimport: --separator needs a value"},
      {{"--separator", "#", dir.file("t.txt")}, "dicimport: --separator: a separator with '#'"},
      {{"--description", "a#b", dir.file("t.txt")},
       "dicimport: --description: the description line cannot contain '#'"},
      {{dir.file("missing.index")}, "dicimport: " + dir.file("missing.index") + ": cannot open: No such file"},
      {{dir.file("binary")}, "dicimport: " + dir.file("binary") + ": not a dictionary that dicimport reads"},
      {{dir.file("t.txt"), dir.file("no/such/out.txt")}, ": cannot create: No such file or directory"},
      {{dir.file("t.txt"), "/dev/full"}, "dicimport: /dev/full: cannot write: No space left on device"},
  };
  for (const Case& c : cases) {
    ProgramResult result = run_dicimport(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << "\n" << result.err;
    // Each message must also end on a newline, so a message cut short fails here.
    EXPECT_TRUE(result.err.ends_with("\n")) << "every message ends its line";
  }
}
