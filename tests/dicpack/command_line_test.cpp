// The dicpack command line and the description line: usage banner, layout codes, creation of the
// output files, the direction limit, the help text composed around the description.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/cp1251_literal.h"
#include "tests/dicpack/dicpack_run.h"

namespace {

// The exact standard error for bad arguments, opening and closing with blank lines.
const char UsageBanner[] =
    "\nDictionary converter for Dictavo\nVersion 1.5-UTF8\n\n"
    "Usage: dicpack {er|se|te} direction dicfile idxfile <TEXTFILE\n"
    "TEXTFILE should be a plaintext dictionary in form:\n word#translation\n word#translation\n ...\n"
    "First line of TEXTFILE should be a short dictionary description\n\n";

// The help text begins with this heading, then the description line, then KeyHelp.
const std::string HelpHeading = "            \nDictavo\nDictionary for Dictavo\nKeypad word search\n\n";
// cp1251 turns the Russian key help into Windows-1251 bytes, the form the help record holds;
// key_help gives those bytes as a string.
constexpr auto KeyHelp = cp1251(
    "\n[1] ... [9]\nПоиск. Слова вводятся методом Т9, т.е. например чтобы найти слово 'hello', "
    "набирайте 4-3-5-5-6.\n\n[Right key]\nПеревод\n\n[*]\nВыбор языка\n\n[#]\nВыбор раскладки");

std::string key_help() { return std::string(reinterpret_cast<const char*>(KeyHelp.bytes), KeyHelp.length); }

// The help text stored in the help record (after its 4-byte head and the 13-byte title).
std::string help_text(const DicpackRun& run) { return run.dictionary.substr(17, help_record_length(run) - 17); }

// Too few arguments, an uppercase code, a one-letter and a three-letter code each get the banner
// with status 1, nothing on standard output and no file in the directory.
TEST(DicpackCommandLine, UsageBannerLeavesNoFile) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"er", "en-ru", "d.dic"},
      {"ER", "en-ru", "d.dic", "d.idx"},
      {"e", "en-ru", "d.dic", "d.idx"},
      {"ers", "en-ru", "d.dic", "d.idx"},
  };
  for (const auto& arguments : cases) {
    ScratchDir dir;
    ProgramResult result = run_program(DICPACK_BINARY, arguments, "d\ncat#x\n", dir.path());
    // The trace names a case by its first argument and how many follow it.
    std::string shown = arguments.empty() ? "(none)" : arguments[0] + " +" + std::to_string(arguments.size() - 1);
    EXPECT_EQ(result.status, 1) << shown;
    EXPECT_EQ(result.err, UsageBanner) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_TRUE(list_directory(dir.path()).empty()) << shown;
  }
}

// The layout code picks the id at index byte 6, 0 for er, 1 for se and 2 for te, and the key table
// from byte 64, one byte per internal code; a code the layout does not type, such as 0xE0 in er or
// 'a' in se, has key 0.
TEST(DicpackCommandLine, LayoutCodesSelectTableAndId) {
  struct Case {
    const char* layout;
    const char* input;
    uint8_t id;
    std::vector<std::pair<int, int>> keys;  // internal code, key in the stored layout table
  };
  const Case cases[] = {
      {"er", "d\nhello#x\n", 0, {{'a', 2}, {'S', 7}, {'1', 2}, {'0', 9}, {0xE0, 0}}},
      {"se", "d\nпривет#x\n", 1, {{0xE0, 2}, {0xEF, 5}, {0xF3, 6}, {0xFF, 9}, {'a', 0}}},
      {"te", "d\nпривет#x\n", 2, {{0xE0, 2}, {0xF6, 2}, {0xFF, 7}, {0xDF, 7}, {0xFB, 9}, {'1', 0}}},
  };
  for (const Case& c : cases) {
    DicpackRun run = run_dicpack(c.layout, c.input);
    ASSERT_EQ(run.result.status, 0) << c.layout << run.result.err;
    EXPECT_EQ(run.index[6], c.id) << c.layout;
    for (auto [code, key] : c.keys) EXPECT_EQ(run.index[64 + code], key) << c.layout << " code " << code;
  }
}

TEST(DicpackCommandLine, ArgumentsAfterTheFourthAreIgnored) {
  ScratchDir dir;
  // A fifth argument is neither used nor an error: only the two named files are made.
  ProgramResult result = run_program(DICPACK_BINARY, {"er", "en", "d.dic", "d.idx", "more"}, "d\ncat#x\n", dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(list_directory(dir.path()), (std::vector<std::string>{"d.dic", "d.idx"}));
}

TEST(DicpackCommandLine, FailedCreationTriesBothFiles) {
  const struct {
    const char* dictionary;
    const char* index;
    const char* created;
  } cases[] = {
      {"d.dic", "missing/d.idx", "d.dic"},
      {"missing/d.dic", "d.idx", "d.idx"},
  };
  // When one output cannot be created because its directory is missing, the other is still
  // created, stays empty, and the run ends with status 1.
  for (const auto& c : cases) {
    ScratchDir dir;
    ProgramResult result = run_program(DICPACK_BINARY, {"er", "en", c.dictionary, c.index}, "d\ncat#x\n", dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error creating output file\n");
    ASSERT_EQ(list_directory(dir.path()), (std::vector<std::string>{c.created}));
    EXPECT_EQ(read_file(dir.file(c.created)), "");
  }
}

// One file as both dicfile and idxfile, by any path, stops the run before anything is written to
// it: an existing file keeps its contents, a new one stays empty.
TEST(DicpackCommandLine, SameFileForBothOutputsIsRefused) {
  const struct {
    const char* name;
    const char* dictionary;
    const char* index;
    bool existing;
  } cases[] = {
      {"same path", "d.dic", "d.dic", true},
      {"another spelling", "d.dic", "./sub/../d.dic", true},
      {"hard link", "d.dic", "link.idx", true},
      {"symbolic link", "d.dic", "symlink.idx", true},
      {"another spelling of a new file", "d.dic", "sub/../d.dic", false},
  };
  // Each way of naming one file twice, a second spelling, a hard link or a symbolic link, is
  // caught before writing, so an existing d.dic keeps its old contents.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // sub must exist so that paths through sub/.. resolve to d.dic.
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0777), 0);
    if (c.existing) {
      write_file(dir.file("d.dic"), "old contents");
      ASSERT_EQ(link(dir.file("d.dic").c_str(), dir.file("link.idx").c_str()), 0);
      ASSERT_EQ(symlink("d.dic", dir.file("symlink.idx").c_str()), 0);
    }
    ProgramResult result = run_program(DICPACK_BINARY, {"er", "en", c.dictionary, c.index}, "d\ncat#x\n", dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "dicfile and idxfile are the same file\n");
    EXPECT_EQ(read_file(dir.file("d.dic")), c.existing ? "old contents" : "");
  }
  // A device such as /dev/null is not a file that could be corrupted.
  EXPECT_EQ(run_program(DICPACK_BINARY, {"er", "en", "/dev/null", "/dev/null"}, "d\ncat#x\n").status, 0);
}

// The direction fills a 16-byte field at index byte 16, padded with zero bytes, so at most 15
// bytes fit; 16 bytes end the run with status 1 before either file exists.
TEST(DicpackCommandLine, DirectionOfAtMost15Bytes) {
  DicpackRun fits = run_dicpack("er", "d\ncat#x\n", "abcdefghijklmno");
  ASSERT_EQ(fits.result.status, 0) << fits.result.err;
  EXPECT_EQ(fits.index.substr(16, 16), std::string("abcdefghijklmno\0", 16));

  DicpackRun five = run_dicpack("er", "d\ncat#x\n", "en-ru");
  EXPECT_EQ(five.index.substr(16, 16), std::string("en-ru") + std::string(11, '\0'));

  DicpackRun too_long = run_dicpack("er", "d\ncat#x\n", "abcdefghijklmnop");
  EXPECT_EQ(too_long.result.status, 1);
  EXPECT_EQ(too_long.result.err, "fatal: direction is longer than 15 characters\n");
  EXPECT_FALSE(too_long.dictionary_exists);
  EXPECT_FALSE(too_long.index_exists);
}

// A '#' in the first line is taken as a missing description: status 1, and both files exist but
// stay empty.
TEST(DicpackDescription, NumberSignMeansAForgottenDescription) {
  DicpackRun run = run_dicpack("er", "hello#привет\ncat#x\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.err,
            "reading dictionary...\nSeems that you forgot dictionary description\n(shoud be 1st line of input file)\n");
  ASSERT_TRUE(run.dictionary_exists && run.index_exists);
  EXPECT_EQ(run.dictionary, "");
  EXPECT_EQ(run.index, "");
}

// The description enters the help text as its bytes stand, line feed included: no UTF-8 decoding,
// carriage return kept, a leading byte order mark skipped, a zero byte ending the line; empty
// input gives an empty description, and with no words the dictionary file is the help record
// alone.
TEST(DicpackDescription, HelpTextAroundTheDescriptionAsRead) {
  const struct {
    const char* name;
    std::string input;
    std::string description;  // as it must stand in the help text
  } cases[] = {
      {"utf-8 kept undecoded", "Англо-русский \xC3\xA9\n", "Англо-русский \xC3\xA9\n"},
      {"carriage return kept", "Dict\r\n", "Dict\r\n"},
      {"byte order mark skipped",
       "\xEF\xBB\xBF"
       "Dict\n",
       "Dict\n"},
      {"empty input", "", ""},
      {"byte order mark alone", "\xEF\xBB\xBF", ""},
      {"zero byte ends the line", std::string("ab\0cd\n", 6), "ab"},
      {"no line feed at the end", "Dict", "Dict"},
  };
  for (const auto& c : cases) {
    DicpackRun run = run_dicpack("er", c.input);
    ASSERT_EQ(run.result.status, 0) << c.name << run.result.err;
    EXPECT_EQ(help_text(run), HelpHeading + c.description + key_help()) << c.name;
    EXPECT_EQ(run.dictionary.size(), help_record_length(run)) << c.name << ": help record only";
    EXPECT_EQ(run.result.err.find("unknown"), std::string::npos) << c.name;
  }
}

// The description keeps the first 4,093 bytes of its line; the rest of that line, a "#" in it
// included, is skipped, and the next line is dictionary line 1.
TEST(DicpackDescription, LongFirstLineKeepsItsHeadAndSkipsTheRest) {
  // The 4,093 bytes of x are the kept head; the three first lines add a short tail with '#', a
  // 70,000-byte tail with '#', or nothing, and each gives the same help text.
  const std::string head(4093, 'x');
  for (const std::string& first_line : {head + "yy#zz", head + std::string(70000, 'y') + "#zz", head}) {
    SCOPED_TRACE(first_line.size());
    DicpackRun run = run_dicpack("er", first_line + "\ncat#x\nbad\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(help_text(run), HelpHeading + head + key_help());
    EXPECT_NE(run.result.err.find("warning: line 2 discarded\n1 words loaded, 1 lines discarded\n"), std::string::npos)
        << run.result.err;
  }
}

}  // namespace
