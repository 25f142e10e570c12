// Dictionary loading through the real convert binary: discard warnings with their line numbers,
// the load report and the run that loads no word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

struct LoadRun {
  ProgramResult result;
  bool output_exists = false;
  std::vector<std::string> output_names;  // what the output directory holds afterwards
};

LoadRun convert_dictionary(const std::string& dictionary, const std::string& encoding = "w") {
  ScratchDir dir;
  write_file(dir.file("dictionary.txt"), dictionary);
  write_file(dir.file("help.txt"), "Plain help text.\n");
  LoadRun run;
  run.result = run_program(CONVERT_BINARY,
                           {"e", encoding, "test", dir.file("dictionary.txt"), dir.file("help.txt"), dir.file("out")});
  run.output_exists = path_exists(dir.file("out"));
  if (run.output_exists) run.output_names = list_directory(dir.file("out"));
  return run;
}

// The messages of the loading phases: everything up to the chunk statistics that later phases
// print after the load report.
std::string loading_messages(const std::string& err) {
  size_t later = err.find("\nTotal ");
  return later == std::string::npos ? err : err.substr(0, later + 1);
}

std::string warning(int line, const std::string& reason) {
  return "warning: line " + std::to_string(line) + " discarded: " + reason + "\n";
}

}  // namespace

// Each line of the dictionary with the warning it must give (nullptr: accepted). The checks run
// in a fixed order, so lines failing several of them show which one comes first.
TEST(LoadingMessages, DiscardReasonsInOrderWithLineNumbers) {
  const std::string word31(31, 'a');
  const std::string word32(32, 'b');
  const struct {
    std::string line;
    const char* reason;
  } lines[] = {
      {"", "no `#' character"},
      {"  \t ", "no `#' character"},
      {"hello world", "no `#' character"},
      {std::string("\0ab#cd", 6), "no `#' character"},  // a NUL ends the line's text
      {"#abc", "word is <2 characters"},
      {"#", "word is <2 characters"},
      {"a#abc", "word is <2 characters"},
      {word31 + "#x", nullptr},
      {word32 + "#x", "word is >31 characters"},
      {word32 + "#", "word is >31 characters"},
      {"word#  \t\r", "empty translation"},
      {"12#", "empty translation"},
      {"word#" + std::string(16320, 'x'), nullptr},
      {"word#" + std::string(16321, 'x'), "translation is >16k characters"},
      {"a1#x", "key length is less than 2"},
      {" a#x", "key length is less than 2"},
      {"  ab#x", nullptr},
      {"ab#c#d", nullptr},
      {"ab#c\r", nullptr},
      {"ab#duplicate", nullptr},
  };
  std::string dictionary;
  std::string expected = "reading dictionary...\n";
  int accepted = 0;
  int discarded = 0;
  int number = 0;
  for (const auto& entry : lines) {
    dictionary += entry.line + "\n";
    number += 1;
    if (entry.reason == nullptr) {
      accepted += 1;
    } else {
      discarded += 1;
      expected += warning(number, entry.reason);
    }
  }
  expected += std::to_string(accepted) + " words loaded, " + std::to_string(discarded) + " lines discarded\n";

  LoadRun run = convert_dictionary(dictionary);
  EXPECT_EQ(loading_messages(run.result.err), expected);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.out, "");
}

// A line of more than 32767 bytes before its line feed is discarded whole with one warning, and
// line numbers count the lines of the file.
TEST(LoadingMessages, OverLongLinesAreDiscardedWhole) {
  const std::string fits = "cd#" + std::string(16320, 't') + std::string(32767 - 16323, ' ');
  std::string dictionary = std::string(65534, 'x') + "ab#fake" + std::string(70000 - 65541, 'z') + "\n"  // line 1
                           + "q#w\n"                                                                     // line 2
                           + fits + "\n"   // line 3: exactly 32767 bytes, accepted
                           + fits + " \n"  // line 4: one byte more
                           + "ok#fine";    // line 5, no final line feed
  LoadRun run = convert_dictionary(dictionary);
  EXPECT_EQ(loading_messages(run.result.err),
            "reading dictionary...\n" + warning(1, "line is >32k characters") + warning(2, "word is <2 characters") +
                warning(4, "line is >32k characters") + "2 words loaded, 3 lines discarded\n");
  EXPECT_EQ(run.result.status, 0);
}

// The special and unknown character lines of the load report appear only when there are any.
TEST(LoadingMessages, LoadReportLines) {
  const struct {
    const char* encoding;
    std::string dictionary;
    std::string report;
  } cases[] = {
      {"w", "ab#\xE9\xB8\x85\n", "1 words loaded, 0 lines discarded\n"},
      {"u", "ab#plain\n", "1 words loaded, 0 lines discarded\n"},
      {"u",
       "\xEF\xBB\xBF"
       "ab#bom skipped\n",
       "1 words loaded, 0 lines discarded\n"},
      {"u", "ab#caf\xC3\xA9\n", "1 words loaded, 0 lines discarded\n1 special characters found\n"},
      {"u", "ab#wait\xE2\x80\xA6\n", "1 words loaded, 0 lines discarded\n1 unknown characters found\n"},
      {"u", "ab#\xC3\xA9\xC3\xB6\xD1\x91\xE2\x80\xA6\nc#\xC2\xAB\n",
       "1 words loaded, 1 lines discarded\n3 special characters found\n2 unknown characters found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dictionary);
    LoadRun run = convert_dictionary(c.dictionary, c.encoding);
    std::string messages = loading_messages(run.result.err);
    ASSERT_GE(messages.size(), c.report.size());
    EXPECT_EQ(messages.substr(messages.size() - c.report.size()), c.report);
    EXPECT_EQ(run.result.status, 0);
  }
}

// In UTF-8 mode the end trim keeps letters that decoding turned into special codes: a translation
// ending in an accented letter or in ё, or consisting of one, is kept whole.
TEST(LoadingMessages, TrimKeepsTrailingSpecialCharacters) {
  LoadRun run = convert_dictionary("ab#\xC3\xA9\ncd#r\xC3\xA9sum\xC3\xA9\r\nef#\xD1\x91 \t\r\n", "u");
  EXPECT_EQ(loading_messages(run.result.err),
            "reading dictionary...\n3 words loaded, 0 lines discarded\n2 special characters found\n");
  EXPECT_EQ(run.result.status, 0);
}

TEST(LoadingMessages, NoWordLoadedIsFatalAndLeavesOutputDirectoryEmpty) {
  for (const std::string& dictionary : {std::string(""), std::string("nothing here\n#x\r\n")}) {
    SCOPED_TRACE(dictionary);
    LoadRun run = convert_dictionary(dictionary);
    std::string warnings =
        dictionary.empty() ? "" : warning(1, "no `#' character") + warning(2, "word is <2 characters");
    EXPECT_EQ(run.result.err, "reading dictionary...\n" + warnings + "fatal: no words loaded\n");
    EXPECT_EQ(run.result.status, 1);
    EXPECT_TRUE(run.output_exists);
    EXPECT_TRUE(run.output_names.empty());
  }
}
