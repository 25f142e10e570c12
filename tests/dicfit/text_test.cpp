// dicfit on text that the phone would lose, through its binary: the verdict, the characters stored
// as "?" by script and by character, the words without keys by script, the layout hint, what a
// folded special character stands for, and -o's pass that composes and transliterates.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/dicfit/fit_runs.h"
#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

namespace {

// The en-ru sample that the NFD test decomposes, plans, fits and converts beside the original.
const std::string Sample = std::string(SAMPLES_DIR) + "/en-ru.txt";

// dicfit -o (with a dropped list) and `arguments`, on a dictionary of `text`.
Fit write_fit(const ScratchDir& dir, std::vector<std::string> arguments, const std::string& text) {
  // Every call rewrites in.txt, and run_fit rewrites fit.txt and dropped.txt, so a test that
  // reuses `dir` sees only its latest run.
  write_file(dir.file("in.txt"), text);
  // The input goes last, after the layout and encoding, and run_fit puts -o and --dropped in front
  // of all of it.
  arguments.push_back(dir.file("in.txt"));
  return run_fit(dir, arguments);
}

// The report of dicfit's plan of `text` with `arguments` (layout and encoding, or --legacy CODE).
ProgramResult plan(const ScratchDir& dir, std::vector<std::string> arguments, const std::string& text) {
  write_file(dir.file("in.txt"), text);
  arguments.push_back(dir.file("in.txt"));
  // With no -o, dicfit only prints its report; in these tests, status 0 means the text fits and 1
  // means it does not.
  return run_program(DICFIT_BINARY, arguments);
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A plan of `text` with `arguments`, and a part that its report must hold.
struct ReportCase {
  std::vector<std::string> arguments;
  std::string text, part;
};

// All cases share one ScratchDir, and each plan rewrites in.txt before it runs.
void expect_reports(const std::vector<ReportCase>& cases) {
  ScratchDir dir;
  for (const ReportCase& c : cases) {
    // The trace reads arguments[0] and arguments[1], so every case needs at least two arguments.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.text);
    std::string report = plan(dir, c.arguments, c.text).out;
    EXPECT_TRUE(holds(report, c.part)) << report;
  }
}

TEST(DicfitVerdict, FitsOnlyWhenNoLineNorLetterIsLost) {
  ScratchDir dir;
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string text;
    int status;
    std::string summary, problem;
  };
  // In "a line discarded", x#short is lost: 1 of 3 lines gives 33.3%. In the first dicpack case,
  // the leading Demo line is not counted, so "no hash" is 1 lost of the other 2 lines, 50.0%,
  // while "lines read" in the second dicpack case counts Demo too.
  for (const Case& c : std::vector<Case>{
           {"fits", {"e", "u"}, "hello#привет\ncafé#кофе\n", 0, "Summary\n  lines read: 2\n", "fits: yes"},
           // Phonetic letters and signs are listed with the "?" but lose no word.
           {"transcription", {"e", "u"}, "hello#/həˈləʊ/\n", 0, "Summary\n  lines read: 1\n", "fits: yes"},
           {"a line discarded",
            {"e", "u"},
            "x#short\nhello#привет\ndog#собака\n",
            1,
            "Summary\n  lines lost: 1 of 3 (33.3%)\n  lines read: 3\n",
            "  1 line that convert discards (see above)"},
           {"decomposed",
            {"e", "u"},
            "cafe\xCC\x81#coffee\nhello#world\n",
            1,
            "Summary\n  lines read: 2\n",
            "decomposed letters (a letter and a combining accent, as \"e\" and U+0301), which convert stores as the "
            "letter and \"?\": line 1\n    remedy: dicfit -o composes them"},
           {"another script",
            {"e", "u"},
            "hello#γεια σου\nmilk#γάλα\nbye#αντίο\n",
            1,
            "Summary\n  lines read: 3\n",
            "letters and accents that convert stores as \"?\" (Greek in 3 lines): lines 1, 2, 3\n    remedy: dicfit -o "
            "FILE "
            "--transliterate"},
           {"dicpack discards",
            {"--legacy", "er"},
            "Demo\nhello#world\nno hash\n",
            1,
            "Summary\n  lines lost: 1 of 2 dictionary lines (50.0%)\n",
            "1 line that dicpack discards"},
           {"dicpack, another script",
            {"--legacy", "er"},
            "Demo\nhello#नमस्ते\n",
            1,
            "Summary\n  lines read: 2",
            "letters and accents that dicpack stores as \"?\" (Devanagari in 1 line): line 2"},
       }) {
    SCOPED_TRACE(c.name);
    ProgramResult report = plan(dir, c.arguments, c.text);
    EXPECT_EQ(report.status, c.status) << report.out;
    // The verdict line depends on the expected status alone: 0 must print "fits: yes" and 1 must
    // point to the Problems section.
    EXPECT_TRUE(holds(report.out, c.status == 0 ? "fits: yes" : "fits: no (see Problems)")) << report.out;
    EXPECT_TRUE(holds(report.out, c.summary)) << report.out;
    EXPECT_TRUE(holds(report.out, c.problem)) << report.out;
  }
}

TEST(DicfitReport, NamesTheCharactersStoredAsQuestionMarksAndTheScriptsOfWordsWithoutKeys) {
  ScratchDir dir;
  ProgramResult report = plan(dir, {"e", "u"}, "γάλα#milk\nάλφα#alpha «a»\nдом#house\nhello#/həˈləʊ/ नमस्ते\nμα#but\n");
  EXPECT_EQ(report.status, 1);
  EXPECT_TRUE(holds(report.out, "Characters stored as \"?\": 22 in 4 lines\n")) << report.out;
  // By script, the commonest first, then by character, each with its count, lines and first line.
  for (const char* row :
       {R"(\n +10 +3  Greek, first in line 1: γάλα\n)", R"(\n +6 +1  Devanagari, first in line 4: hello\n)",
        R"(\n +3 +2  signs and punctuation, first in line 2: άλφα\n)",
        R"(\n +3 +1  Latin letters the format does not store, first in line 4: hello\n)",
        R"(\n +3 +3  α U\+03B1 GREEK SMALL LETTER ALPHA, first in line 1: γάλα\n)",
        R"(\n +2 +1  ə U\+0259 LATIN SMALL LETTER SCHWA, first in line 4: hello\n)",
        R"(\n +1 +1  « U\+00AB LEFT-POINTING DOUBLE ANGLE QUOTATION MARK, first in line 2)"}) {
    EXPECT_TRUE(std::regex_search(report.out, std::regex(row))) << row << "\n" << report.out;
  }
  EXPECT_TRUE(holds(report.out, "    remedy: dicfit -o FILE --transliterate spells them in letters the format stores"));
  // The words without keys, by script: Greek has no layout, Russian has three.
  EXPECT_TRUE(holds(report.out,
                    "  \"key length is less than 2\" (4): lines 1, 2, 3, 5\n"
                    "    words in Greek (3): lines 1, 2, 5\n"
                    "      remedy: no layout has keys for them: dicfit -o FILE --transliterate spells them"))
      << report.out;
  // Of the 4 words without keys, the 3 Greek ones are named above; this is the one Russian word,
  // дом, which layouts s, n and t type.
  EXPECT_TRUE(holds(report.out,
                    "    words in Russian letters (1): line 3\n"
                    "      remedy: layouts s, n and t give them keys: check the layout\n"))
      << report.out;
}

TEST(DicfitHints, TheLayoutHintNamesEveryLayoutThatTypesTheWords) {
  // Each case checks only a part of the report: the three Cyrillic words under e, the Latin words
  // under n, words of digits that only layout 1 types, and legacy code se against er, where line
  // numbers start at 2 after Demo.
  expect_reports({
      {{"e", "u"},
       "привет#hello\nдом#house\nкот#cat\n",
       "  3 words have fewer than two keys in layout e: lines 1, 2, 3\n"
       "    layouts that give them keys: s 3 (russian, siemens and alcatel), n 3 (russian, nokia and ericsson), "
       "t 3 (russian, translit)\n"
       "    remedy: s, n and t put letters on different keys: use the phone's (the README's table \"Keyboard "
       "layouts\" shows the keys of each)\n"},
      {{"n", "u"},
       "hello#привет\nhouse#дом\ncat#кот\n",
       "    layouts that give them keys: e 3 (latin), 1 3 (numeric)\n"},
      {{"e", "u"},
       "1984#год\n2001#год\n42#ответ\n",
       "    words of digits (3): lines 1, 2, 3\n      remedy: layout 1 gives them keys: check the layout\n"
       "\nHints\n  3 words have fewer than two keys in layout e: lines 1, 2, 3\n"
       "    layout that gives them keys: 1 3 (numeric)\n"
       "    remedy: use layout 1 if it is the phone's keypad (the README's table \"Keyboard layouts\" shows its "
       "keys)\n"},
      {{"--legacy", "se"},
       "Demo\nhello#привет\nhouse#дом\ncat#кот\n",
       "  3 words have no key in layout code se: lines 2, 3, 4\n"
       "    layout code that gives them keys: er 3 (latin and digits)\n"
       "    remedy: use layout code er if it is the phone's keypad"},
  });
}

TEST(DicfitSpecials, AFoldedCharacterShowsWhatItStandsFor) {
  // The second case shows the shared fold: kaŋa and kańa both become ń, so the note reads "also
  // for ŋ", while kĉa's ĉ is folded to ć.
  expect_reports({
      {{"e", "u"}, "kaŋa#x\n", "     1  ń U+0144        1  line 1: kaŋa  (ń U+0144, for ŋ U+014B in the file)\n"},
      {{"e", "u"},
       "kaŋa#x\nkańa#y\nkĉa#z\n",
       "(ń U+0144, also for ŋ U+014B in the file)\n     2  ć U+0107        1  line 3: kĉa  (ć U+0107, for "
       "ĉ U+0109 in the file)\n"},
      {{"--legacy", "er"}, "Demo\nkaŋa#x\n", "   128  ń U+0144        1  line 2: kaŋa  (ń U+0144, for ŋ U+014B"},
  });
}

TEST(DicfitTransliterate, SpellsWhatWouldBeStoredAsQuestionMarksInStoredLetters) {
  ScratchDir dir;
  struct Case {
    std::string layout, line, spelled;
  };
  const std::vector<Case> cases = {
      {"e", "καλημέρα#доброе утро", "kalemera#доброе утро"},
      {"e", "hello#नमस्ते", "hello#namaste"},
      {"e", "hello#/həˈləʊ/ «hi»", "hello#/he'leu/ <<hi>>"},
      {"e", "þing#thing", "thing#thing"},
      {"e", "Œuvre#work", "OEuvre#work"},
      {"e", "ab＃cd#a sharp", "abcd#a sharp"},  // a spelling brings no "#" into the word
      {"n", "київ#Kyiv", "кийив#Kyiv"},
      {"n", "Ђорђе#George", "Джордже#George"},
      {"n", "Ёлка#fir tree", "Елка#fir tree"},
      {"n", "ўсё#all", "усё#all"},
      {"n", "по\xD0\xBB\xD0\xB5\xCC\x81#field", "поле#field"},  // a stress mark on a Russian vowel goes
      {"er", "καλημέρα#доброе утро", "kalemera#доброе утро"},
      {"se", "Їжак#hedgehog", "Йижак#hedgehog"},
  };
  // Two-letter layouts are legacy codes: their text starts with a Demo line, and they are run with
  // --legacy and checked with dicpack.
  for (const std::string layout : {"e", "n", "er", "se"}) {
    SCOPED_TRACE(layout);
    std::string text = layout.size() == 2 ? "Demo\n" : "";
    std::string spelled = text;
    std::vector<std::string> changed;
    for (const Case& c : cases) {
      if (c.layout != layout) continue;
      text += c.line + "\n";
      spelled += c.spelled + "\n";
      changed.push_back(std::to_string(split_lines(text).size()));
    }
    // A line with nothing to spell, with its word in the script the layout types, checks that the
    // pass leaves the other lines unchanged.
    std::string kept = layout == "e" || layout == "er" ? "dog#собака\n" : "собака#dog\n";  // stays byte for byte
    text += kept;
    spelled += kept;
    std::vector<std::string> arguments = {"--transliterate", layout, "u"};
    if (layout.size() == 2) arguments = {"--transliterate", "--legacy", layout};
    Fit fit = write_fit(dir, arguments, text);
    EXPECT_EQ(fit.run.status, 0) << fit.run.out << fit.run.err;
    EXPECT_EQ(fit.output, spelled) << fit.run.out;
    EXPECT_EQ(fit.dropped, "");
    // Only the first changed line is matched: "line N" when one line changed, and otherwise "lines
    // N", which the rest of the report's list follows.
    std::string list = changed.size() == 1 ? "line " + changed[0] : "lines " + changed[0];
    EXPECT_TRUE(holds(fit.run.out, std::to_string(changed.size()) + " line")) << fit.run.out;
    EXPECT_TRUE(holds(fit.run.out,
                      " transliterated: their characters that would be stored as \"?\" are spelled in "
                      "letters the format stores: " +
                          list))
        << fit.run.out;
    std::string fitted = dir.file("fit.txt");
    // The fitted file must pass the converter the layout uses: dicpack for legacy codes and
    // convert with encoding u for the rest.
    EXPECT_EQ(layout.size() == 2 ? dicpack_status(dir, layout, fitted) : convert_status(dir, layout, "u", fitted), 0);
    // Planning the output again must report that it fits, since no character is left to be stored
    // as "?".
    EXPECT_EQ(
        plan(dir,
             layout.size() == 2 ? std::vector<std::string>{"--legacy", layout} : std::vector<std::string>{layout, "u"},
             fit.output)
            .status,
        0);
  }
}

TEST(DicfitTransliterate, NamesKanjiReadTheMandarinWayInAJapaneseText) {
  ScratchDir dir;
  Fit japanese =
      write_fit(dir, {"--transliterate", "e", "u"}, "にほん#日本, Japan\nひとびと#人々\nhello#こんにちは\n");
  EXPECT_EQ(japanese.output, "nihon#ri ben, Japan\nhitobito#ren ren\nhello#kon'nichiha\n");
  EXPECT_TRUE(holds(japanese.run.out,
                    "  2 lines with kanji, spelled as Chinese (Mandarin) reads them, not as Japanese does: the words "
                    "hold kana, so the text is Japanese: lines 1, 2\n"))
      << japanese.run.out;
  // Han characters in a text whose words hold no kana are Chinese, read as they should be.
  Fit chinese = write_fit(dir, {"--transliterate", "e", "u"}, "hello#你好\n");
  EXPECT_EQ(chinese.output, "hello#ni hao\n");
  // With no kana in any word, the Han text counts as Chinese, so the kanji note must not appear.
  EXPECT_FALSE(holds(chinese.run.out, "kanji")) << chinese.run.out;
}

TEST(DicfitCompose, DecomposedLettersAreComposedWhereThatStoresThem) {
  ScratchDir dir;
  // é and ё decomposed compose into stored letters; x with an acute has no composed form; a line
  // with a byte that is not UTF-8 stays as it is.
  std::string text =
      "cafe\xCC\x81#coffee\nx\xCC\x81y#z\nhello#\xD0\xB5\xCC\x88лка\r\ndog#собака\ncafe\xCC\x81\xD0x#bad\n";
  Fit fit = write_fit(dir, {"e", "u"}, text);
  EXPECT_EQ(fit.run.status, 0) << fit.run.out;
  EXPECT_EQ(fit.output, "caf\xC3\xA9#coffee\nx\xCC\x81y#z\nhello#ёлка\r\ndog#собака\ncafe\xCC\x81\xD0x#bad\n");
  EXPECT_TRUE(holds(fit.run.out,
                    "  2 lines composed (NFC): their decomposed letters are now stored as letters: "
                    "lines 1, 3\n"))
      << fit.run.out;
  EXPECT_TRUE(holds(fit.run.out,
                    "  3 characters still stored as \"?\": lines 2, 5\n"
                    "    remedy: --transliterate spells them in letters the format stores\n"))
      << fit.run.out;
  // With --transliterate the mark that no letter holds goes too.
  fit = write_fit(dir, {"--transliterate", "e", "u"}, text);
  EXPECT_EQ(fit.output, "caf\xC3\xA9#coffee\nxy#z\nhello#ёлка\r\ndog#собака\ncafe\xD0x#bad\n");
}

TEST(DicfitCompose, AnNfdCopyOfTheSampleFitsToWhatTheSampleConvertsTo) {
  ScratchDir dir;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString decomposed =
      icu::Normalizer2::getNFDInstance(status)->normalize(icu::UnicodeString::fromUTF8(read_file(Sample)), status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::string nfd;
  decomposed.toUTF8String(nfd);
  // An NFD copy equal to the sample would test nothing, so at least one character must decompose.
  ASSERT_NE(nfd, read_file(Sample));
  ProgramResult report = plan(dir, {"e", "u"}, nfd);
  // The decomposed copy must not fit as it is; only dicfit -o composes it back.
  EXPECT_EQ(report.status, 1);
  EXPECT_TRUE(holds(report.out, "decomposed letters")) << report.out;

  Fit fit = write_fit(dir, {"e", "u"}, nfd);
  ASSERT_EQ(fit.run.status, 0) << fit.run.out;
  write_file(dir.file("help.txt"), "Help\n");
  for (const auto& [input, out] :
       {std::pair{Sample, dir.file("sample")}, std::pair{dir.file("fit.txt"), dir.file("fit")}}) {
    ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "English-Russian", input, dir.file("help.txt"), out}).status, 0);
  }
  // Chunk files 0 to 69 must exist in both outputs or in neither, and the ones that exist must
  // match byte for byte.
  for (int chunk = 0; chunk < 70; ++chunk) {
    std::string name = "/" + std::to_string(chunk);
    ASSERT_EQ(path_exists(dir.file("sample") + name), path_exists(dir.file("fit") + name)) << chunk;
    if (path_exists(dir.file("sample") + name)) {
      EXPECT_EQ(read_file(dir.file("sample") + name), read_file(dir.file("fit") + name)) << chunk;
    }
  }
}

// Both mistakes are usage errors: status 2, with the message on standard error and not in the
// report.
TEST(DicfitTransliterate, NeedsAnOutputAndUtf8) {
  ScratchDir dir;
  write_file(dir.file("in.txt"), "hello#world\n");
  // The first case lacks -o, and the second asks for encoding w, while --transliterate needs u.
  for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--transliterate", "e", "u", dir.file("in.txt")}, "--transliterate needs -o FILE"},
           {{"--transliterate", "-o", dir.file("o.txt"), "e", "w", dir.file("in.txt")},
            "--transliterate needs encoding u"}}) {
    ProgramResult run = run_program(DICFIT_BINARY, arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(holds(run.err, message)) << run.err;
  }
}

}  // namespace
