// Dictionaries in other scripts from Debian's packages (scripts/install-deps installs them):
// Greek-Russian, English-Hindi and Japanese-Russian, imported, fitted with --transliterate,
// converted and read back as the phone reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

namespace {

// The keys that type `word` in layout e; empty when a character has none.
std::string latin_keys(const std::string& word) {
  std::string keys;
  for (char c : word) {
    uint8_t key = LayoutTableE[static_cast<uint8_t>(c)];
    if (key == 0) return "";
    keys += static_cast<char>('0' + key);
  }
  return keys;
}

// The characters of the translations that the phone shows as "?" where the text holds none, and
// all characters of the translations, in `dump` (entries as dicview dump prints them) against the
// fitted `text`.
struct QuestionMarks {
  size_t unknown = 0, characters = 0;
};
QuestionMarks question_marks(const std::string& dump, const std::string& text) {
  QuestionMarks marks;
  auto count = [](const std::string& lines, size_t& question, size_t* characters) {
    for (const std::string& line : split_lines(lines)) {
      std::string translation = line.substr(line.find('#') + 1);
      for (unsigned char c : translation) {
        if (c == '?') question += 1;
        if (characters != nullptr && (c & 0xC0) != 0x80) *characters += 1;
      }
    }
  };
  size_t in_text = 0;
  count(dump, marks.unknown, &marks.characters);
  count(text, in_text, nullptr);
  marks.unknown -= std::min(marks.unknown, in_text);
  return marks;
}

TEST(DicfitRealDictionaries, OtherScriptsAreTransliteratedAndFound) {
  struct Case {
    std::string name;
    double kept_at_least;  // of the entries
  };
  for (const Case& c : {Case{"ell-rus", 0.95}, Case{"eng-hin", 0.95}, Case{"jpn-rus", 0.90}}) {
    SCOPED_TRACE(c.name);
    std::string index = "/usr/share/dictd/freedict-" + c.name + ".index";
    if (!path_exists(index)) GTEST_SKIP() << index << " is missing: run scripts/install-deps";
    ScratchDir dir;
    std::string imported = dir.file(c.name + ".txt");
    ASSERT_EQ(run_program(DICIMPORT_BINARY, {index, imported}).status, 0);
    ProgramResult plan = run_program(DICFIT_BINARY, {"e", "u", imported});
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(plan.out.find("--transliterate"), std::string::npos) << plan.out;

    std::string fitted = dir.file(c.name + "-fit.txt");
    ProgramResult fit = run_program(DICFIT_BINARY, {"-o", fitted, "--transliterate", "e", "u", imported});
    ASSERT_EQ(fit.status, 0) << fit.out << fit.err;
    std::string text = read_file(fitted);
    size_t entries = split_lines(read_file(imported)).size();
    size_t kept = split_lines(text).size();
    EXPECT_GE(static_cast<double>(kept), c.kept_at_least * static_cast<double>(entries)) << kept << " of " << entries;

    std::string out_dir = dir.file(c.name);
    ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", c.name, fitted, SAMPLES_DIR "/help.txt", out_dir}).status, 0);
    EXPECT_EQ(run_program(DICVIEW_BINARY, {"check", out_dir}).status, 0);
    QuestionMarks marks = question_marks(run_program(DICVIEW_BINARY, {"dump", out_dir}).out, text);
    EXPECT_LT(static_cast<double>(marks.unknown), 0.01 * static_cast<double>(marks.characters))
        << marks.unknown << " of " << marks.characters;

    if (c.name == "ell-rus") {
      // Every 50th word, found by the keys of its Latin spelling.
      size_t tried = 0;
      std::vector<std::string> lines = split_lines(text);
      for (size_t i = 0; i < lines.size(); i += 50) {
        std::string word = lines[i].substr(0, lines[i].find('#'));
        std::string keys = latin_keys(word);
        if (keys.size() < 2 || keys.size() > 10) continue;
        tried += 1;
        ProgramResult found = run_program(DICVIEW_BINARY, {"find", out_dir, keys});
        EXPECT_NE(("\n" + found.out).find("\n" + word + "#"), std::string::npos) << word << " " << keys;
      }
      EXPECT_GE(tried, 100u);
      EXPECT_NE(text.find("\nabakas#"), std::string::npos);  // άβακας
    }
  }
}

}  // namespace
