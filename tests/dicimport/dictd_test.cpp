// dicimport on hand-made dictd databases: words from the definition's first line, metadata,
// plain and compressed data, wrapped prose, HTML, bytes that are not UTF-8, skipped entries and
// malformed databases.
#include <gtest/gtest.h>

#include "tests/dicimport/source_builder.h"
#include "tests/dicimport/dicimport_run.h"
#include "tests/support/program_run.h"

// Index keys mapped to the definition text in the data file. The two 00-database entries are
// counted as metadata and not written. The short name's second line becomes the --legacy
// description. Abkomme, Haus and New York take their written headword from the definition's first
// line. zug has no such line, so its index key is kept.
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

// After the headword, the rest of a first line stays as the first part of the translation, and
// each later line is trimmed and joined with "; ". For example, "New York [nju:]\n New York\n"
// becomes "New York#[nju:]; New York".
static const char GermanOutput[] =
    "Abkomme#/\xCB\x88"
    "apk\xC9\x94m\xC9\x99/ <n, masc>; descendant; offspring\n"
    "Haus#house\n"
    "New York#[nju:]; New York\n"
    "zug#train; pull\n";

// Naming the .index file or the data file must give the same result, with plain or dictzip data.
// stderr holds only the summary: 6 read, of which 2 are metadata, and 4 written.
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

// With OUT_FILE given, nothing goes to stdout. --legacy puts the description line first, and
// --separator replaces "; " between parts.
TEST(DicimportDictd, LegacyDescriptionAndSeparator) {
  ScratchDir dir;
  write_dictd(dir.file("de-en"), GermanEntries, true);
  ProgramResult own = run_dicimport({"--legacy", "--separator", " / ", dir.file("de-en.index"), dir.file("out.txt")});
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, "");
  std::string text = read_file(dir.file("out.txt"));
  // The inner find locates the first newline and the outer one the second, so only the description
  // and the first entry are compared.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "German-English Test\nAbkomme#/\xCB\x88"
            "apk\xC9\x94m\xC9\x99/ <n, masc> / descendant / offspring\n");

  ProgramResult given = run_dicimport({"--legacy", "--description", "de-en", dir.file("de-en.index")});
  EXPECT_EQ(given.out.substr(0, 6), "de-en\n");

  // Without a short name the file's name serves.
  write_dictd(dir.file("plain"), {{"haus", "Haus\n house\n"}}, false);
  // With no 00databaseshort entry, the description is the file name without its extension.
  EXPECT_EQ(run_dicimport({"--legacy", dir.file("plain.index")}).out, "plain\nHaus#house\n");
}

// Each entry but ok breaks a different rule. "C#" holds the output's separator, "Empty" has no
// lines after its headword, and the blank key with an empty first line leaves no headword.
// Warnings name the index line, and the summary counts each reason.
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
    // A fatal error prints no summary and no partial output, which the empty stdout checks.
    EXPECT_EQ(result.err.find("entries read"), std::string::npos) << c.name;
  }
}

// `text` wrapped at `width` columns as a program that fills lines does it: the first line indented
// by `indent`, the others by `hanging`.
static std::string wrap(const std::string& text, size_t width, size_t indent, size_t hanging) {
  // Greedy filling: a word stays on the line if one space and the word still fit within width.
  // Otherwise a new line starts at the hanging indent, and a word longer than width goes alone on
  // its own line. For example, at line_length 38 the word "packs" needs 38 + 1 + 5 = 44 > 40, so
  // it moves down.
  std::string out(indent, ' ');
  size_t line_length = indent;
  bool line_empty = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line_empty && line_length + 1 + word.size() > width) {
      out += "\n" + std::string(hanging, ' ');
      line_length = hanging;
      line_empty = true;
    }
    if (!line_empty) out += ' ', ++line_length;
    out += word;
    line_length += word.size();
    line_empty = false;
  }
  return out + "\n";
}

// Each sense is wrapped the way dictd prose is, with later lines aligned past the sense number.
// The expected translation is the unwrapped sense text, with senses joined by "; ". So the program
// must join continuation lines with a space, not with the separator, and report the width it
// found.
TEST(DicimportDictd, WrappedProseIsJoinedIntoSentences) {
  struct Sense {
    const char* number;  // with the word class of the first sense, as "n 1:"
    const char* text;
  };
  struct Entry {
    const char* headword;
    std::vector<Sense> senses;
  } entries[] = {
      {"wolf",
       {{"n 1:",
         "any of various predatory carnivorous canines of the northern hemisphere that hunt in packs "
         "[syn: {wolf}]"},
        {"2:",
         "a man who is aggressive in making amorous advances to women [syn: {wolf}, {woman chaser}, "
         "{skirt chaser}, {masher}]"}}},
      {"hague",
       {{"n 1:",
         "the site of the royal residence and the de facto capital in the western part of the Netherlands; "
         "seat of the International Court of Justice [syn: {The Hague}, {'s Gravenhage}, {Den Haag}]"}}},
      {"agar",
       {{"n 1:", "any culture medium that uses agar as the gelling agent [syn: {agar}, {nutrient agar}]"},
        {"2:",
         "a colloidal extract of algae used especially in culture media and as a gelling agent in foods "
         "[syn: {agar}, {agar-agar}]"}}},
  };
  std::vector<std::pair<std::string, std::string>> database;
  std::string expected;
  for (const Entry& entry : entries) {
    std::string definition = std::string(entry.headword) + "\n";
    std::string translation;
    for (const Sense& sense : entry.senses) {
      std::string number = sense.number;
      // The hanging indent is 4 plus the number and a space: "n 1:" gives 9 and "2:" gives 7.
      definition += wrap(number + " " + sense.text, 40, 4, 4 + number.size() + 1);
      translation += (translation.empty() ? "" : "; ") + number + " " + sense.text;
    }
    database.push_back({entry.headword, definition});
    expected += std::string(entry.headword) + "#" + translation + "\n";
  }
  ScratchDir dir;
  write_dictd(dir.file("wn"), database, true);
  ProgramResult result = run_dicimport({dir.file("wn.index")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  EXPECT_NE(result.err.find("wrapped lines joined: the definitions' prose is wrapped at 40 columns\n"),
            std::string::npos)
      << result.err;
}

// The definition's spelling replaces the key when it is the same word with a different case or
// hyphen, as with 2-Bettzimmer and the capital Greek form. aardvark and Agar-agar differ from
// their keys. For those the key is written, and the whole first line stays in the translation.
TEST(DicimportDictd, HeadwordsAsTheDefinitionSpellsThem) {
  ScratchDir dir;
  write_dictd(dir.file("d"),
              {{"2bettzimmer", "2-Bettzimmer {n}\n   twin room\n"},
               {"aard-vark", "aardvark \\aard\"vark`\\, n.\n   An edentate mammal\n"},
               {"agar", "Agar-agar \\A`gar-a\"gar\\, n.\n   A seaweed\n"},
               {"\xCE\xAC\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA",  // άαλμποργκ
                "\xCE\x86\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA /a/ <pn>\n"
                "\xD0\x9E\xD0\xBB\xD0\xB1\xD0\xBE\xD1\x80\xD0\xB3\n"}},
              false);
  ProgramResult result = run_dicimport({dir.file("d.index")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "2-Bettzimmer#{n}; twin room\n"
            "aard-vark#aardvark \\aard\"vark`\\, n.; An edentate mammal\n"
            "agar#Agar-agar \\A`gar-a\"gar\\, n.; A seaweed\n"
            "\xCE\x86\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA#/a/ <pn>; "
            "\xD0\x9E\xD0\xBB\xD0\xB1\xD0\xBE\xD1\x80\xD0\xB3\n");
}

// A few stray Windows-1252 bytes in a data file whose offsets the index gives: each read as its
// character, every later definition where the index says, and no remedy that would move them.
TEST(DicimportDictd, BytesThatAreNotUtf8AreReadAsWindows1252) {
  std::vector<std::pair<std::string, std::string>> database;
  std::string expected;
  for (int i = 0; i < 12; ++i) {
    std::string word = "word" + std::to_string(i);
    database.push_back({word, word + "\n   the baker\x92s " + word + "\n"});
    database.push_back({"ok" + std::to_string(i), "fine\n"});
    expected += word + "#the baker\xE2\x80\x99s " + word + "\nok" + std::to_string(i) + "#fine\n";
  }
  ScratchDir dir;
  write_dictd(dir.file("d"), database, false);
  ProgramResult result = run_dicimport({dir.file("d.index")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  std::string index = dir.file("d.index");
  EXPECT_NE(result.err.find("dicimport: " + index +
                            ":1: warning: the definition of \"word0\" holds the byte 0x92 (its byte 19) that is not "
                            "UTF-8: read as its Windows-1252 character \xE2\x80\x99 (U+2019) (check the entry in the "
                            "output, and correct it there if another character was meant)\n"),
            std::string::npos)
      << result.err;
  // Ten warnings and an eleventh that says the rest go without one; the summary counts them all.
  EXPECT_NE(result.err.find(index + ":21: warning: the definition of \"word10\" holds the byte 0x92"),
            std::string::npos);
  EXPECT_NE(result.err.find("further entries with such bytes are read the same way without a warning each"),
            std::string::npos);
  // word11 is the twelfth such entry, past the ten warnings, so it gets none, though the summary
  // still counts 12.
  EXPECT_EQ(result.err.find("\"word11\""), std::string::npos);
  EXPECT_NE(result.err.find("bytes that are not UTF-8, read as Windows-1252: 12 (in 12 entries)\n"), std::string::npos);
  // No conversion remedy is suggested, since re-encoding the data file would move the index's
  // offsets.
  EXPECT_EQ(result.err.find("iconv"), std::string::npos);
}

// By default the markup is guessed for the whole database. brot holds no tag, yet its entities are
// still decoded. Tags are dropped, script and style lose their contents, and <br> and list items
// split parts. "zug" keeps its key because "Zug & Bahn" is not the key alone.
TEST(DicimportDictd, HtmlDefinitionsAreGuessedOrChosen) {
  ScratchDir dir;
  write_dictd(dir.file("html"),
              {{"haus", "<b>Haus</b> <i>n</i><br>house<script>alert(1)</script>"},
               {"zug", "<div>Zug &amp; Bahn</div><style>p{}</style><ol><li>train</li><li>pull</li></ol>"},
               {"brot", "Brot\nbread &euro; &oelig;"}},
              false);
  struct Case {
    std::vector<std::string> options;
    const char* output;
    bool guessed;
  } cases[] = {
      {{}, "Haus#n; house\nzug#Zug & Bahn; train; pull\nBrot#bread \xE2\x82\xAC \xC5\x93\n", true},
      {{"--markup", "none"},
       "haus#<b>Haus</b> <i>n</i><br>house<script>alert(1)</script>\n"
       "zug#<div>Zug &amp; Bahn</div><style>p{}</style><ol><li>train</li><li>pull</li></ol>\n"
       "Brot#bread &euro; &oelig;\n",
       false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back(dir.file("html.index"));
    ProgramResult result = run_dicimport(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.output);
    // The note must appear exactly when HTML was guessed, and never with --markup none.
    EXPECT_EQ(result.err.find("definitions read as HTML: most hold HTML tags (--markup none keeps them as text)\n") !=
                  std::string::npos,
              c.guessed)
        << result.err;
  }
  // Plain definitions with angle brackets are not HTML, unless --markup says so.
  write_dictd(dir.file("plain"), {{"abkomme", "Abkomme <n, masc>\n descendant <adj> &amp;\n"}}, false);
  // Here the brackets and &amp; stay as written. Forced HTML decodes &amp;, drops <adj>, keeps
  // "<n, masc>", and joins the two lines with a space instead of "; ".
  EXPECT_EQ(run_dicimport({dir.file("plain.index")}).out, "Abkomme#<n, masc>; descendant <adj> &amp;\n");
  EXPECT_EQ(run_dicimport({"--markup", "html", dir.file("plain.index")}).out, "Abkomme#<n, masc> descendant &\n");
}
