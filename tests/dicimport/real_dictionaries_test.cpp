// Whole real dictionaries from Debian's packages (scripts/install-deps installs them), imported as a
// maker would want: prose rejoined where it is wrapped and nowhere else, headwords as the
// definitions spell them, GCIDE's few stray bytes read without moving an offset, and StarDict and
// FreeDict kept as they were.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

// One installed dictionary and what its import must show: the summary is searched for in
// dicimport's standard error, and each of texts must occur somewhere in the output file, so a text
// may be a whole line, the head of a line or a piece from its middle.
struct RealDictionary {
  const char* source;
  const char* summary;                       // a line the summary holds
  bool wrapped;                              // the summary says that wrapped lines were joined
  std::vector<std::string> texts;            // texts of the output ("\n" first: the start of a line)
  std::vector<std::string> absent_prefixes;  // no line of the output begins so
};

TEST(DicimportRealDictionaries, ReadAsAMakerWants) {
  // The absent_prefixes catch two faults: a headword taken from the index's lowercased or squashed
  // key (abarn, 0815, 2bettzimmer) instead of the definition's spelling, and a definition cut
  // after a head that only begins its word (agar#-agar, hello#, world, chilo#-).
  const RealDictionary dictionaries[] = {
      {"/usr/share/dictd/wn.index",
       "entries written: 147306\n",
       true,
       {"\n's Gravenhage#n 1: the site of the royal residence and the de facto capital in the western part of the "
        "Netherlands; seat of the International Court of Justice [syn: {The Hague}, {'s Gravenhage}, {Den Haag}]\n",
        "\nagar-agar#n 1: a colloidal extract of algae; used especially in culture media and as a gelling agent in "
        "foods [syn: {agar}, {agar-agar}]\n"},
       {}},
      {"/usr/share/dictd/gcide.index",
       "bytes that are not UTF-8, read as Windows-1252: 9 (in 9 entries)\n",
       true,
       {"\nagar#Agar-agar \\A`gar-a\"gar\\, n. [Ceylonese local name.]; 1. A fucus or seaweed much used in the East "
        "for soups and jellies; Ceylon moss ({Gracilaria lichenoides}).; [1913 Webster]; 2. A gelatinlike substance, "
        "or a solution of it, prepared from certain seaweeds",
        "; {Black frost}, cold so intense as to freeze vegetation and cause it to turn black, without the formation "
        "of hoarfrost.;",
        "\nBlack Friday#\\Black Friday\\; Any Friday on which a public disaster has occurred"},
       {"Agar#-agar", "agar#-agar"}},
      {"/usr/share/dictd/foldoc.index",
       "entries skipped: 6 (headword with '#': 6)\n",
       true,
       {"\nhello#hello, world; hello; <programming> The canonical, minimal, first program that a programmer writes in "
        "a new {programming language} or {development environment}."},
       {"hello#, world", "php#: Hypertext"}},
      {"/usr/share/dictd/jargon.index", "entries written: 2307\n", true, {}, {}},
      {"/usr/share/dictd/mueller7.index",
       "entries written: 46198\n",
       true,
       // 2) адвокат, защитник (особ. в Шотландии); Lord A. генеральный прокурор Шотландии; the devil's advocate
       {"2) \xD0\xB0\xD0\xB4\xD0\xB2\xD0\xBE\xD0\xBA\xD0\xB0\xD1\x82, \xD0\xB7\xD0\xB0\xD1\x89\xD0\xB8\xD1\x82\xD0\xBD"
        "\xD0\xB8\xD0\xBA (\xD0\xBE\xD1\x81\xD0\xBE\xD0\xB1. \xD0\xB2 \xD0\xA8\xD0\xBE\xD1\x82\xD0\xBB\xD0\xB0\xD0\xBD"
        "\xD0\xB4\xD0\xB8\xD0\xB8); Lord A. \xD0\xB3\xD0\xB5\xD0\xBD\xD0\xB5\xD1\x80\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD"
        "\xD1\x8B\xD0\xB9 \xD0\xBF\xD1\x80\xD0\xBE\xD0\xBA\xD1\x83\xD1\x80\xD0\xBE\xD1\x80 \xD0\xA8\xD0\xBE\xD1\x82"
        "\xD0\xBB\xD0\xB0\xD0\xBD\xD0\xB4\xD0\xB8\xD0\xB8; the devil's advocate; "},
       {}},
      {"/usr/share/dictd/german-english.index",
       "entries written: 579373\n",
       false,
       {"\n100-m-H\xC3\xBCrden#hundred meters hurdles\n", "\n2-Bettzimmer#{n}; double bedroom; twin-room\n",
        "\n08/15#run-of-the-mill; run-of-the-mine [Am.]\n"},
       {"2bettzimmer#", "0815#", "100mh\xC3\xBCrden#"}},
      {"/usr/share/dictd/freedict-swe-rus.index",
       "entries written: 10413\n",
       false,
       {"\nAlla v\xC3\xA4gar b\xC3\xA4r till Rom.#/", "\naudio-#/", "\nA-barn#/"},
       {"abarn#", "audio#"}},
      {"/usr/share/dictd/freedict-ita-rus.index",
       "entries written: 12212\n",
       false,
       {"\nchilo-#//kilo// <prefix>; \xD0\xBA\xD0\xB8\xD0\xBB\xD0\xBE-\n", "\ncfr.#/"},
       {"cfr#", "chilo#-"}},
      {"/usr/share/dictd/freedict-ell-rus.index",
       "entries written: 12853\n",
       false,
       {"\n\xCE\x86\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA#/"},  // Άαλμποργκ
       {"\xCE\xAC\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA#"}},
      {"/usr/share/stardict/dic/XMLittre.ifo",
       "entries written: 122910\n",
       false,
       {"\n-ACE#(a-s\xC3\xA9), suffixe; employ\xC3\xA9 surtout pour d\xC3\xA9signer des cat\xC3\xA9gories de plantes "
        "ou d'animaux ; les"},
       {}},
  };
  // Every source is checked before any import runs, so the whole test is skipped when one is
  // missing rather than importing only some of them.
  for (const RealDictionary& dictionary : dictionaries) {
    if (!path_exists(dictionary.source)) {
      GTEST_SKIP() << dictionary.source << " is missing: run scripts/install-deps";
    }
  }
  // One scratch directory serves all sources: out.txt is overwritten by each import and read
  // before the next one runs.
  ScratchDir dir;
  for (const RealDictionary& dictionary : dictionaries) {
    std::string output = dir.file("out.txt");
    ProgramResult result = run_program(DICIMPORT_BINARY, {dictionary.source, output});
    ASSERT_EQ(result.status, 0) << dictionary.source << "\n" << result.err;
    EXPECT_NE(result.err.find(dictionary.summary), std::string::npos) << dictionary.source << "\n" << result.err;
    // Compared both ways, so a source marked false also fails if its summary does mention joined
    // wrapped lines.
    EXPECT_EQ(result.err.find("wrapped lines joined") != std::string::npos, dictionary.wrapped) << dictionary.source;
    // A line feed is put in front so that texts starting with a line feed also match the file's
    // first line.
    std::string text = "\n" + read_file(output);
    for (const std::string& expected : dictionary.texts) {
      EXPECT_NE(text.find(expected), std::string::npos) << dictionary.source << ": " << expected;
    }
    // With the line feed before it, a prefix is found only where a line starts, never inside a
    // definition.
    for (const std::string& prefix : dictionary.absent_prefixes) {
      EXPECT_EQ(text.find("\n" + prefix), std::string::npos) << dictionary.source << ": " << prefix;
    }
  }
}
