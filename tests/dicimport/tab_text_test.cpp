// dicimport on tab-separated text: escapes, alternative headwords, metadata, HTML and merging.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

static ProgramResult run_dicimport(const std::vector<std::string>& arguments) {
  return run_program(DICIMPORT_BINARY, arguments);
}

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

TEST(DicimportTabText, HtmlTagsRemovedOnlyWhereTheFileUsesHtml) {
  ScratchDir dir;
  write_file(dir.file("html.txt"), "Haus\t<b>house</b> <n> &amp; home<br />building\nZug\ttrain <adj>\n");
  EXPECT_EQ(run_dicimport({dir.file("html.txt")}).out, "Haus#house <n> & home; building\nZug#train <adj>\n");
  write_file(dir.file("plain.txt"), "Haus\thouse <n> &amp; home\n");
  EXPECT_EQ(run_dicimport({dir.file("plain.txt")}).out, "Haus#house <n> &amp; home\n");
}

TEST(DicimportTabText, MergeJoinsEntriesOfOneHeadword) {
  ScratchDir dir;
  write_file(dir.file("t.txt"), "bank\tshore\nbark\tdog's voice\nbank\tmoney house\nbank|bark\ttree\n");
  ProgramResult result = run_dicimport({"--merge", dir.file("t.txt")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "bank#shore; money house; tree\nbark#dog's voice; tree\n");
  EXPECT_NE(result.err.find("entries written: 2\nentries joined: 3\n"), std::string::npos) << result.err;
}

TEST(DicimportTabText, BadUtf8EndsWithStatus2) {
  ScratchDir dir;
  write_file(dir.file("t.txt"), "ok\tfine\nbad\tH\xE4us\n");
  ProgramResult result = run_dicimport({dir.file("t.txt")});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(dir.file("t.txt") + ":2: the line is not valid UTF-8 (byte 6 is 0xE4); convert the source"),
            std::string::npos)
      << result.err;
}
