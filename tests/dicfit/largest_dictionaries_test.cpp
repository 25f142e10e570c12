// The fit on the largest real dictionaries from Debian's packages (scripts/install-deps installs
// them), imported with dicimport: ten times what the format holds in word records, translations
// past its 500 containers. Each fit must convert and pass dicview's check, keep about as many
// entries as the word containers could hold were every translation one letter, keep no fewer than
// a leading part of the file keeps, and keep a priority list's words first.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

namespace {

struct RealDictionary {
  const char* name;
  const char* source;
  // The share of the one-letter fit that the fit keeps at least: as is, and with --shorten 100.
  // Where the 500 translation containers limit too (eng-deu, WordNet), the most a fit can keep
  // by dropping entries alone lies below 90%: the entries that fit the word containers take more
  // translation bytes than the containers hold, so only --shorten reaches 90%.
  double as_is;
  double shortened;
};

// The word of a word#translation line.
std::string word_of(const std::string& line) { return line.substr(0, line.find('#')); }

struct FitRun {
  ProgramResult result;
  std::vector<std::string> kept;  // the output's lines
};

FitRun fit(const ScratchDir& dir, const std::string& input, std::vector<std::string> options) {
  std::string output = dir.file("fit.txt");
  options.insert(options.end(), {"-o", output, "e", "u", input});
  FitRun run{run_program(DICFIT_BINARY, options), {}};
  if (run.result.status == 0) run.kept = split_lines(read_file(output));
  return run;
}

// A copy of `lines` whose translations are all one letter.
std::string one_letter_copy(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += word_of(line) + (line.find('#') == std::string::npos ? "\n" : "#x\n");
  return text;
}

// The distinct words of the lines that convert accepts (kept, or dropped for a limit of the
// format), in an order of their own: a priority list in no order the dictionary knows.
std::vector<std::string> shuffled_words(const FitRun& plain, const std::string& dropped_list) {
  std::set<std::string> seen;
  std::vector<std::string> words;
  auto add = [&](const std::string& word) {
    if (seen.insert(word).second) words.push_back(word);
  };
  for (const std::string& line : plain.kept) add(word_of(line));
  for (const std::string& line : split_lines(dropped_list)) {
    size_t reason = line.find('\t') + 1;
    size_t text = line.find('\t', reason) + 1;
    for (const char* limit : {"word container", "keys ", "more than "}) {
      if (line.compare(reason, std::string(limit).size(), limit) == 0) add(word_of(line.substr(text)));
    }
  }
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (size_t i = words.size(); i > 1; --i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    std::swap(words[i - 1], words[(state >> 33) % i]);
  }
  return words;
}

TEST(DicfitRealDictionaries, TheLargestFitTheirLimitsAndTheirPriorities) {
  const RealDictionary dictionaries[] = {
      {"de-en", "/usr/share/dictd/german-english.index", 0.90, 0.90},
      {"eng-deu", "/usr/share/dictd/freedict-eng-deu.index", 0.84, 0.90},
      {"WordNet", "/usr/share/dictd/wn.index", 0.84, 0.90},
  };
  for (const RealDictionary& dictionary : dictionaries) {
    if (!path_exists(dictionary.source)) GTEST_SKIP() << dictionary.source << " is missing: run scripts/install-deps";
  }
  // Words of a priority list, and the share of its first entries (up to 80% of those kept) that
  // the fit must keep.
  constexpr size_t ListedWords = 15000;
  constexpr double ListedKept = 0.95;
  ScratchDir dir;
  write_file(dir.file("help.txt"), "");
  for (const RealDictionary& dictionary : dictionaries) {
    SCOPED_TRACE(dictionary.name);
    std::string input = dir.file("in.txt");
    ASSERT_EQ(run_program(DICIMPORT_BINARY, {dictionary.source, input}).status, 0);
    std::vector<std::string> lines = split_lines(read_file(input));

    FitRun plain = fit(dir, input, {"--dropped", dir.file("dropped.txt")});
    ASSERT_EQ(plain.result.status, 0) << plain.result.out;
    std::string out = dir.file(std::string("out-") + dictionary.name);
    ASSERT_EQ(
        run_program(CONVERT_BINARY, {"e", "u", dictionary.name, dir.file("fit.txt"), dir.file("help.txt"), out}).status,
        0);
    ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    write_file(dir.file("one.txt"), one_letter_copy(lines));
    FitRun one_letter = fit(dir, dir.file("one.txt"), {});
    ASSERT_EQ(one_letter.result.status, 0);
    double bound = static_cast<double>(one_letter.kept.size());
    EXPECT_GE(static_cast<double>(plain.kept.size()), dictionary.as_is * bound) << plain.kept.size() << " of " << bound;
    if (dictionary.shortened > dictionary.as_is) {
      FitRun shortened = fit(dir, input, {"--shorten", "100"});
      ASSERT_EQ(shortened.result.status, 0);
      EXPECT_GE(static_cast<double>(shortened.kept.size()), dictionary.shortened * bound)
          << shortened.kept.size() << " of " << bound;
    }

    for (size_t share : {40, 75}) {
      std::string part;
      for (size_t i = 0; i < lines.size() * share / 100; ++i) part += lines[i] + "\n";
      write_file(dir.file("part.txt"), part);
      FitRun leading = fit(dir, dir.file("part.txt"), {});
      ASSERT_EQ(leading.result.status, 0);
      EXPECT_GE(static_cast<double>(plain.kept.size()), 0.98 * static_cast<double>(leading.kept.size()))
          << "the first " << share << "% of the lines keep " << leading.kept.size();
    }

    std::vector<std::string> listed = shuffled_words(plain, read_file(dir.file("dropped.txt")));
    listed.resize(std::min(listed.size(), ListedWords));
    std::string list;
    for (const std::string& word : listed) list += word + "\n";
    write_file(dir.file("priority.txt"), list);
    FitRun ranked = fit(dir, input, {"--priority", dir.file("priority.txt")});
    ASSERT_EQ(ranked.result.status, 0);
    std::map<std::string, size_t> entries;  // of each word, in the input and in the output
    std::map<std::string, size_t> kept;
    for (const std::string& line : lines) entries[word_of(line)] += 1;
    for (const std::string& line : ranked.kept) kept[word_of(line)] += 1;
    size_t first = static_cast<size_t>(0.8 * static_cast<double>(ranked.kept.size()));
    size_t counted = 0;
    size_t in_output = 0;
    for (const std::string& word : listed) {
      size_t take = std::min(entries[word], first - counted);
      in_output += std::min(kept[word], take);
      counted += take;
      if (counted == first) break;
    }
    EXPECT_GE(static_cast<double>(in_output), ListedKept * static_cast<double>(counted))
        << in_output << " of the list's first " << counted << " entries";
    // The unlisted entries fill what the listed ones leave.
    EXPECT_GE(static_cast<double>(ranked.kept.size()), 0.8 * static_cast<double>(plain.kept.size()));
  }
}

}  // namespace
