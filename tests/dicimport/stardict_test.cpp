// dicimport on hand-made StarDict dictionaries: typed fields with and without sametypesequence,
// 64-bit offsets, markup types, synonyms, bytes that are not UTF-8 and malformed dictionaries.
#include <gtest/gtest.h>

#include "tests/dicimport/source_builder.h"
#include "tests/dicimport/dicimport_run.h"
#include "tests/support/program_run.h"

using namespace std::string_literals;

// The same two entries as every layout of the files writes them.
TEST(DicimportStardict, LayoutsOfTheFiles) {
  // Each build holds the same two records: under sametypesequence tm the fields carry no type
  // bytes and the last has no closing zero, while the typed layout puts a type byte before each
  // field and a zero after it.
  struct Case {
    const char* name;
    StardictBuild build;
  } cases[] = {
      {"same type sequence tm",
       {{{"cat", "kat\0a pet\nthat purrs"s}, {"dog", "dog\0a pet"s}}, {}, "tm", "", 32, false, true}},
      {"typed fields",
       {{{"cat", "tkat\0ma pet\nthat purrs\0"s}, {"dog", "tdog\0ma pet\0"s}}, {}, "", "", 32, false, true}},
      {"64-bit offsets, compressed",
       {{{"cat", "kat\0a pet\nthat purrs"s}, {"dog", "dog\0a pet"s}}, {}, "tm", "", 64, true, true}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_stardict(dir.file("pets"), c.build);
    // dicimport is given the .ifo and then the index file itself, and both must find the whole
    // dictionary and give the same output.
    for (const char* named : {".ifo", c.build.compressed ? ".idx.gz" : ".idx"}) {
      ProgramResult result = run_dicimport({"--legacy", dir.file("pets") + named});
      EXPECT_EQ(result.status, 0) << c.name << result.err;
      // Under --legacy the first line is the dictionary name; the fields, and the line break
      // inside a field, are joined with "; ".
      EXPECT_EQ(result.out, "Hand-made\ncat#kat; a pet; that purrs\ndog#dog; a pet\n") << c.name;
    }
  }
}

TEST(DicimportStardict, MarkupFieldsSkippedTypesAndSynonyms) {
  ScratchDir dir;
  StardictBuild build;
  // An uppercase type has a four-byte size instead of a closing zero: this P field says 3, is
  // followed by three bytes, and adds no text.
  std::string picture = "P\0\0\0\3\x89PN"s;
  build.records = {
      {"html", "h<b>bold</b> &amp; caf&#233;<br>line two\nsame line" + std::string(1, '\0')},
      {"pango", "g<i>it</i>\nnext\0"s + picture},
      {"xdxf", "x<k>xdxf</k><def>meaning &lt;1&gt;</def>\0"s},
      {"plain", "mAbkomme <n, masc>\0"s},
      {"picture", picture},
  };
  // Synonym targets are positions in records: kitten takes the html definition and also pango the
  // pango one, and synonym entries come after all records.
  build.synonyms = {{"kitten", 0}, {"also pango", 1}};
  write_stardict(dir.file("m"), build);

  ProgramResult result = run_dicimport({"--synonyms", dir.file("m.ifo")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "html#bold & café; line two same line\n"
            "pango#it; next\n"
            "xdxf#xdxf; meaning <1>\n"
            "plain#Abkomme <n, masc>\n"
            "kitten#bold & café; line two same line\n"
            "also pango#it; next\n");
  // The picture record holds only its P field, so its translation is empty: it is warned about as
  // entry 5 and not written.
  EXPECT_NE(result.err.find(dir.file("m.idx") + ", entry 5: warning: the translation of \"picture\" is empty"),
            std::string::npos)
      << result.err;
  // Seven read are five records and two synonyms; six written are those without the empty picture.
  EXPECT_NE(result.err.find("entries read: 7 (metadata: 0, synonyms: 2)\nentries written: 6\n"), std::string::npos)
      << result.err;

  // Without --synonyms the .syn file is not read.
  EXPECT_EQ(run_dicimport({dir.file("m.ifo")}).out.find("kitten"), std::string::npos);
}

TEST(DicimportStardict, BytesThatAreNotUtf8AreReadAsWindows1252) {
  ScratchDir dir;
  StardictBuild build;
  // The headword's 0xE9, the definition's 0x93, 0xE9 and 0x94, and the synonym's 0xE8 are not
  // UTF-8; each becomes its Windows-1252 character in the output.
  build.records = {{"caf\xE9",
                    "mthe \x93"
                    "caf\xE9\x94\0"s},
                   {"plain", "mtext\0"s}};
  build.synonyms = {{"caff\xE8", 0}};
  write_stardict(dir.file("s"), build);
  ProgramResult result = run_dicimport({"--synonyms", dir.file("s.ifo")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "caf\xC3\xA9#the \xE2\x80\x9C"
            "caf\xC3\xA9\xE2\x80\x9D\nplain#text\n"
            "caff\xC3\xA8#the \xE2\x80\x9C"
            "caf\xC3\xA9\xE2\x80\x9D\n");
  // Byte positions count from 1 within the field: in the headword 0xE9 is byte 4, and in the
  // definition, after its m type byte, "the " fills bytes 1 to 4, so 0x93 is byte 5.
  for (const std::string& warning :
       {dir.file("s.idx") + ", entry 1: warning: the word holds the byte 0xE9 (its byte 4)",
        dir.file("s.idx") + ", entry 1: warning: the definition of \"caf\xC3\xA9\" holds 3 bytes that are not UTF-8, "
                            "the first 0x93 (its byte 5): read as their Windows-1252 characters, the first as "
                            "\xE2\x80\x9C (U+201C)",
        dir.file("s.syn") + ", entry 1: warning: the synonym holds the byte 0xE8"}) {
    EXPECT_NE(result.err.find(warning), std::string::npos) << warning << "\n" << result.err;
  }
}

TEST(DicimportStardict, MalformedDictionariesEndWithStatus2) {
  StardictBuild good;
  good.records = {{"one", "m1\0"s}, {"two", "m2\0"s}};
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"truncated idx", ".idx, entry 2: the file ends inside the entry"},
      {"wordcount", ".ifo: wordcount=3 but "},
      {"offset past the end", ".idx, entry 2: the record of \"two\" (offset 3, size 3) reaches past the end"},
      {"missing idx", ": neither "},
      {"no wordcount", ".ifo: the line wordcount=... is missing"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    StardictBuild build = good;
    std::string name = c.name;
    // With counts off the .ifo gets no word count of its own, so extra_ifo can claim three words
    // for two records, or, with nothing added, the line is missing.
    if (name == "wordcount") {
      build.counts = false;
      build.extra_ifo = "wordcount=3\n";
    } else if (name == "no wordcount") {
      build.counts = false;
    }
    write_stardict(dir.file("s"), build);
    // Three bytes cut from the end of the .idx fall inside the second entry, and the .ifo is
    // rewritten to its first line and wordcount=2, so the cut entry is what gets reported.
    if (name == "truncated idx") {
      std::string idx = read_file(dir.file("s.idx"));
      write_file(dir.file("s.idx"), idx.substr(0, idx.size() - 3));
      write_file(dir.file("s.ifo"), "StarDict's dict ifo file\nwordcount=2\n");
    } else if (name == "offset past the end") {
      // Each record is three bytes, one at offset 0 and two at offset 3; this four-byte .dict ends
      // before 3 + 3 = 6.
      write_file(dir.file("s.dict"), "m1\0m"s);
    } else if (name == "missing idx") {
      std::remove(dir.file("s.idx").c_str());
    }
    ProgramResult result = run_dicimport({dir.file("s.ifo")});
    // Status 2 with empty standard output: a malformed dictionary gives no entries at all, not
    // even those read before the fault.
    EXPECT_EQ(result.status, 2) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
  }
}
