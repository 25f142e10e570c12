// dicimport on hand-made dictd databases: words from the definition's first line, metadata,
// plain and compressed data, skipped entries and malformed databases.
#include <gtest/gtest.h>

#include "tests/dicimport/source_builder.h"
#include "tests/support/program_run.h"

static ProgramResult run_dicimport(const std::vector<std::string>& arguments) {
  return run_program(DICIMPORT_BINARY, arguments);
}

static const std::vector<std::pair<std::string, std::string>> GermanEntries = {
    {"00databaseshort", "00-database-short\n     German-English Test\n"},
    {"00-database-url", "00-database-url\n  http://example.org\n"},
    {"abkomme",
     "Abkomme /\xCB\x88"
     "apk\xC9\x94m\xC9\x99/ <n, masc>\n   descendant\n   offspring\n"},
    {"haus", "Haus\n house\n"},
    {"new york", "New York [nju:]\n New York\n"},
    {"zug", "train; pull\n"},  // no first line repeating the headword
};

static const char GermanOutput[] =
    "Abkomme#/\xCB\x88"
    "apk\xC9\x94m\xC9\x99/ <n, masc>; descendant; offspring\n"
    "Haus#house\n"
    "New York#[nju:]; New York\n"
    "zug#train; pull\n";

TEST(DicimportDictd, PlainAndCompressedDataEitherFileNamed) {
  struct Case {
    bool compressed;
    const char* named;
  } cases[] = {{false, ".index"}, {false, ".dict"}, {true, ".index"}, {true, ".dict.dz"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    write_dictd(dir.file("de-en"), GermanEntries, c.compressed);
    ProgramResult result = run_dicimport({dir.file("de-en") + c.named});
    EXPECT_EQ(result.status, 0) << c.named << result.err;
    EXPECT_EQ(result.out, GermanOutput) << c.named;
    EXPECT_EQ(result.err, "entries read: 6 (metadata: 2)\nentries written: 4\nentries skipped: 0\n");
  }
}

TEST(DicimportDictd, LegacyDescriptionAndSeparator) {
  ScratchDir dir;
  write_dictd(dir.file("de-en"), GermanEntries, true);
  ProgramResult own = run_dicimport({"--legacy", "--separator", " / ", dir.file("de-en.index"), dir.file("out.txt")});
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, "");
  std::string text = read_file(dir.file("out.txt"));
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "German-English Test\nAbkomme#/\xCB\x88"
            "apk\xC9\x94m\xC9\x99/ <n, masc> / descendant / offspring\n");

  ProgramResult given = run_dicimport({"--legacy", "--description", "de-en", dir.file("de-en.index")});
  EXPECT_EQ(given.out.substr(0, 6), "de-en\n");

  // Without a short name the file's name serves.
  write_dictd(dir.file("plain"), {{"haus", "Haus\n house\n"}}, false);
  EXPECT_EQ(run_dicimport({"--legacy", dir.file("plain.index")}).out, "plain\nHaus#house\n");
}

TEST(DicimportDictd, EntriesThatCannotBeWrittenAreSkippedAndCounted) {
  ScratchDir dir;
  write_dictd(dir.file("d"),
              {{"c#", "C#\n a language\n"}, {"empty", "Empty\n"}, {"ok", "ok\n fine\n"}, {"  ", "\n blank word\n"}},
              false);
  ProgramResult result = run_dicimport({dir.file("d.index")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "ok#fine\n");
  std::string index = dir.file("d.index");
  EXPECT_NE(result.err.find("dicimport: " + index + ":1: warning: the headword \"C#\" contains '#'"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(index + ":2: warning: the translation of \"Empty\" is empty"), std::string::npos);
  EXPECT_NE(result.err.find(index + ":4: warning: the headword is empty"), std::string::npos);
  EXPECT_NE(result.err.find("entries read: 4\nentries written: 1\nentries skipped: 3 (headword with '#': 1, "
                            "empty headword: 1, empty translation: 1)\n"),
            std::string::npos)
      << result.err;
}

TEST(DicimportDictd, MalformedDatabasesEndWithStatus2) {
  struct Case {
    const char* name;
    std::string index;  // empty: written by write_dictd from the entries below
    std::string data;
    const char* data_suffix;
    const char* message;
  } cases[] = {
      {"offset past the end", "haus\tA\tF\nzug\tF\tZ\n", "Haus\n", ".dict",
       ".index:2: the definition of \"zug\" (offset 5, length 25) reaches past the end of"},
      {"no data file", "haus\tA\tF\n", "", "", ": neither "},
      {"bad UTF-8", "haus\tA\tF\n", "H\xE4us\n", ".dict",
       ".index:1: the definition is not valid UTF-8 (byte 2 is 0xE4)"},
      {"not an index line", "haus\tA\tF\nzug\t?\tB\n", "Haus\nZug\n", ".dict", ".index:2: not an index line"},
      {"truncated compressed data", "haus\tA\tF\n", gzip("Haus\n").substr(0, 12), ".dict.dz",
       ".dict.dz: the compressed data ends early"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file("d.index"), c.index);
    if (*c.data_suffix) write_file(dir.file("d") + c.data_suffix, c.data);
    ProgramResult result = run_dicimport({dir.file("d.index")});
    EXPECT_EQ(result.status, 2) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    EXPECT_EQ(result.err.find("entries read"), std::string::npos) << c.name;
  }
}
