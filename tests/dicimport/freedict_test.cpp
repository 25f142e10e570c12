// A real dictionary from Debian's dict-freedict-eng-rus package (scripts/install-deps installs
// it): imported, fitted with dicfit, converted for the phone, and a sample of its words found with
// dicview by the keys of the whole word.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/program_run.h"

static const char FreedictIndex[] = "/usr/share/dictd/freedict-eng-rus.index";

// The keys that type a word of Latin letters on a phone keypad.
static std::string keys_of(const std::string& word) {
  static const char Keys[] = "22233344455566677778889999";
  std::string keys;
  for (char c : word) keys.push_back(Keys[(c | 0x20) - 'a']);
  return keys;
}

static bool is_latin_word(const std::string& word) {
  if (word.size() < 2 || word.size() > 31) return false;
  for (char c : word) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

TEST(DicimportFreedict, ImportedConvertedAndFound) {
  if (!path_exists(FreedictIndex)) GTEST_SKIP() << FreedictIndex << " is missing: run scripts/install-deps";
  ScratchDir dir;
  std::string imported = dir.file("eng-rus.txt");
  ProgramResult import = run_program(DICIMPORT_BINARY, {FreedictIndex, imported});
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_NE(import.err.find("entries skipped: 0\n"), std::string::npos) << import.err;

  // The maker's path: plan and fit, then convert what fits.
  std::string fitted = dir.file("eng-rus-fit.txt");
  ProgramResult fit = run_program(DICFIT_BINARY, {"-o", fitted, "e", "u", imported});
  ASSERT_EQ(fit.status, 0) << fit.out << fit.err;
  EXPECT_NE(fit.out.find("the output converts"), std::string::npos) << fit.out;

  std::string out_dir = dir.file("eng-rus");
  ProgramResult convert =
      run_program(CONVERT_BINARY, {"e", "u", "English-Russian", fitted, SAMPLES_DIR "/help.txt", out_dir});
  ASSERT_EQ(convert.status, 0) << convert.err;
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out_dir});
  EXPECT_EQ(check.status, 0) << check.err;

  // Every 100th entry with a word of Latin letters, and a word whose headword the index folds.
  std::istringstream lines(read_file(fitted));
  std::vector<std::string> sample;
  std::string line;
  for (size_t latin = 0; std::getline(lines, line);) {
    std::string word = line.substr(0, line.find('#'));
    if (is_latin_word(word) && latin++ % 100 == 0) sample.push_back(word);
  }
  ASSERT_GE(sample.size(), 10u);
  sample.push_back("Moscow");
  for (const std::string& word : sample) {
    ProgramResult found = run_program(DICVIEW_BINARY, {"find", out_dir, keys_of(word)});
    EXPECT_EQ(found.status, 0) << word << found.err;
    EXPECT_NE(("\n" + found.out).find("\n" + word + "#"), std::string::npos) << word << ":\n" << found.out;
  }
  EXPECT_NE(run_program(DICVIEW_BINARY, {"find", out_dir, keys_of("Moscow")})
                .out.find("Moscow#/m?skou/; \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n"),
            std::string::npos);
}
