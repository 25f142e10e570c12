// dicimport on tab-separated text: escapes, alternative headwords, metadata, HTML, merging, bytes
// that are not UTF-8 and the composed form.
#include <gtest/gtest.h>

#include "tests/dicimport/dicimport_run.h"
#include "tests/support/program_run.h"

TEST(DicimportTabText, EscapesAlternativesAndMetadata) {
  ScratchDir dir;
  write_file(dir.file("t.txt"),
             "\xEF\xBB\xBF##name\tTab Test\n"
             "##description\tnot the name\n"
             "colour|color\tthe hue\\nof a thing\\tor \\\\ not\\x\r\n"
             "\n"
             "Abkomme\tdescendant <n, masc>\n"
             "no tab here\n"
             "bad#word\tx\n"
             "a||b\ty\n");
  ProgramResult result = run_dicimport({"--legacy", dir.file("t.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
  // The byte order mark is dropped before ##name, whose value is the first line under --legacy;
  // backslash-n becomes "; ", backslash-t a blank, a doubled backslash one backslash, an unknown
  // escape such as backslash-x stays as written, and the carriage return is dropped.
  EXPECT_EQ(result.out,
            "Tab Test\n"
            "colour#the hue; of a thing or \\ not\\x\n"
            "color#the hue; of a thing or \\ not\\x\n"
            "Abkomme#descendant <n, masc>\n"
            "a#y\n"
            "b#y\n");
  std::string file = dir.file("t.txt");
  EXPECT_NE(result.err.find(file + ":6: warning: no tab between headword and definition"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(file + ":7: warning: the headword \"bad#word\" contains '#'"), std::string::npos);
  EXPECT_NE(result.err.find(file + ":8: warning: the headword is empty"), std::string::npos);
  EXPECT_NE(result.err.find("entries read: 10 (metadata: 2)\nentries written: 5\nentries skipped: 3 (headword "
                            "with '#': 1, empty headword: 1, line without a tab: 1)\n"),
            std::string::npos)
      << result.err;
}

TEST(DicimportTabText, HtmlTagsRemovedWhereMostDefinitionsUseHtml) {
  ScratchDir dir;
  write_file(dir.file("html.txt"),
             "Haus\t<b>house</b> &amp; home<br />building\\nhall\n"
             "Zug\t<i>train</i> <style>i{}</style>&euro;\n"
             "Brot\tbread <adj>\n");
  write_file(dir.file("plain.txt"), "Haus\thouse <n> &amp; home\nZug\ttrain <b>fast</b>\nBrot\tbread\n");
  // Two of the three html.txt definitions use tags, so without --markup the file is read as HTML,
  // even Brot's <adj> goes, and the summary says so; plain.txt has tags in one of three and is
  // kept. An explicit --markup covers every line and is not reported as a guess.
  struct Case {
    std::vector<std::string> arguments;
    const char* output;
    bool guessed;
  } cases[] = {
      {{dir.file("html.txt")}, "Haus#house & home; building; hall\nZug#train \xE2\x82\xAC\nBrot#bread\n", true},
      {{"--markup", "none", dir.file("html.txt")},
       "Haus#<b>house</b> &amp; home<br />building; hall\nZug#<i>train</i> <style>i{}</style>&euro;\nBrot#bread "
       "<adj>\n",
       false},
      {{dir.file("plain.txt")}, "Haus#house <n> &amp; home\nZug#train <b>fast</b>\nBrot#bread\n", false},
      {{"--markup", "html", dir.file("plain.txt")}, "Haus#house & home\nZug#train fast\nBrot#bread\n", false},
  };
  for (const Case& c : cases) {
    ProgramResult result = run_dicimport(c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.output) << c.arguments[0];
    EXPECT_EQ(result.err.find("definitions read as HTML") != std::string::npos, c.guessed) << result.err;
  }
  // Only html and none are accepted; any other value ends the run with status 2.
  ProgramResult wrong = run_dicimport({"--markup", "xml", dir.file("plain.txt")});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("dicimport: --markup xml: give html or none"), std::string::npos) << wrong.err;
}

TEST(DicimportTabText, MergeJoinsEntriesOfOneHeadword) {
  ScratchDir dir;
  write_file(dir.file("t.txt"), "bank\tshore\nbark\tdog's voice\nbank\tmoney house\nbank|bark\ttree\n");
  ProgramResult result = run_dicimport({"--merge", dir.file("t.txt")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "bank#shore; money house; tree\nbark#dog's voice; tree\n");
  EXPECT_NE(result.err.find("entries written: 2\nentries joined: 3\n"), std::string::npos) << result.err;
}

TEST(DicimportTabText, BytesThatAreNotUtf8AreReadAsWindows1252) {
  ScratchDir dir;
  write_file(dir.file("t.txt"), "ok\tfine\nbad\tH\xE4us\n");
  ProgramResult result = run_dicimport({dir.file("t.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "ok#fine\nbad#H\xC3\xA4us\n");
  // The position counts bytes of the whole line from 1, headword and tab included: b, a, d, tab,
  // H, then 0xE4 at 6.
  EXPECT_NE(result.err.find(dir.file("t.txt") + ":2: warning: the line holds the byte 0xE4 (its byte 6) that is not "
                                                "UTF-8: read as its Windows-1252 character \xC3\xA4 (U+00E4)"),
            std::string::npos)
      << result.err;
}

// Decomposed accents, as some editors save them, reach the converters composed.
TEST(DicimportTabText, OutputIsComposed) {
  ScratchDir dir;
  write_file(dir.file("nfd.txt"),
             "cafe\xCC\x81\tcoffee\n\xD0\xB5\xCC\x88\xD0\xB6\thedgehog \xD0\xB5\xCC\x88\xD0\xB6\n");
  // The --description argument is composed too, and under --legacy it is the first output line.
  ProgramResult result = run_dicimport({"--legacy", "--description", "Cafe\xCC\x81", dir.file("nfd.txt")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Caf\xC3\xA9\ncaf\xC3\xA9#coffee\n\xD1\x91\xD0\xB6#hedgehog \xD1\x91\xD0\xB6\n");
}
