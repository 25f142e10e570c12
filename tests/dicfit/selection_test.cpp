// The fit's choice in-process: the packing it computes without a build is convert's own, a choice
// never leaves its budgets and keeps as many entries as the best choice of a small dictionary, the
// priority list goes first in its order, and translations are cut at their sense boundaries.
#include "dicfit/selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "convert/planning.h"
#include "dicfit/chunk_plan.h"
#include "dicfit/fit_entries.h"
#include "dicfit/input_text.h"
#include "dicfit/shortening.h"

using namespace dicfit;

namespace {

// Loads `text` with convert's loader in planning mode and builds the lines with `kept` set.
ChunkMeasure load_and_build(const std::string& text, const std::vector<char>& kept) {
  Options options;
  options.layout = chunk_layout_by_letter('e');
  int fd = memory_file(std::vector<uint8_t>(text.begin(), text.end()));
  ChunkPlan plan;
  load_chunk_plan(options, fd, plan);
  ::close(fd);
  return build_chunk_plan(kept);
}

// The loaded words as the choice weighs them, in convert's record order.
FitEntries loaded_entries() {
  FitEntries entries;
  for (int index = 0; index < IndexCount; ++index) {
    for (const convert::WordEntry& word : convert::loaded_words(index)) {
      entries.push_back({0, word.translation_length, Unlisted, static_cast<size_t>(word.line), index});
    }
  }
  return entries;
}

TEST(DicfitSelection, PackingIsConvertsOwn) {
  // Translations that fill a container exactly, miss it by a byte or go a byte past it, and of
  // random lengths, over five indexes, each past its 16 containers and all past 500 when every
  // line is kept.
  std::mt19937 random(7);
  const int pattern[] = {16356, 10000, 6356, 10000, 6357, 8178, 8178, 1, 16355, 2, 16356};
  std::string text;
  size_t lines = 0;
  for (const char* start : {"ab", "ad", "ga", "mo", "ta"}) {
    for (int n = 0; n < 180; ++n, ++lines) {
      int length = n < 44 ? pattern[n % 11] : 1 + static_cast<int>(random() % 16000);
      text += start + std::string{static_cast<char>('a' + n % 26), static_cast<char>('a' + n / 26)} + "#" +
              std::string(static_cast<size_t>(length), 't') + "\n";
    }
  }
  for (int selection = 0; selection < 3; ++selection) {
    SCOPED_TRACE(selection);
    std::vector<char> kept(lines, 1);
    if (selection > 0) {
      for (char& line : kept) line = random() % (selection + 1) == 0;
    }
    ChunkMeasure measure = load_and_build(text, kept);
    FitEntries entries = loaded_entries();
    std::vector<char> kept_entries(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) kept_entries[e] = kept[entries[e].line - 1];
    TranslationPacking packing = pack_translations(entries, kept_entries);
    EXPECT_EQ(packing.containers, measure.translation_containers);
    for (int index = 0; index < IndexCount; ++index) {
      if (measure.indexes[index].words == 0) continue;
      EXPECT_EQ(packing.spans[index], measure.indexes[index].translation_containers) << index;
      EXPECT_EQ(packing.index_excess[index] > 0, measure.indexes[index].translation_containers > MaxContainerDelta + 1)
          << index;
    }
    EXPECT_EQ(packing.excess > 0, !breaches_of(measure.breaches, convert::Limit::translation_containers).empty());
    EXPECT_EQ(translations_fit(packing), containers_fit(measure));
  }
}

// The most entries of `entries` (all of index 0) that keep within `budgets`, by trying every subset.
size_t most_kept(const FitEntries& entries, const FitBudgets& budgets) {
  size_t best = 0;
  for (uint32_t subset = 0; subset < (1u << entries.size()); ++subset) {
    int64_t records = 0;
    int64_t translations = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
      if (!(subset >> e & 1)) continue;
      records += entries[e].record;
      translations += entries[e].translation;
    }
    if (records <= budgets.records[0] && translations <= budgets.index_translations[0] &&
        translations <= budgets.translations) {
      best = std::max(best, static_cast<size_t>(__builtin_popcount(subset)));
    }
  }
  return best;
}

TEST(DicfitSelection, KeepsAsManyAsTheBestChoiceWithinEveryBudget) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 300; ++trial) {
    FitEntries entries;
    size_t count = 4 + random() % 11;
    for (size_t e = 0; e < count; ++e) {
      entries.push_back(
          {static_cast<int32_t>(3 + random() % 20), static_cast<int32_t>(1 + random() % 300), Unlisted, e + 1, 0});
    }
    FitBudgets budgets;
    for (int index = 0; index < IndexCount; ++index) {
      budgets.records[index] = static_cast<int64_t>(random() % 120);
      budgets.index_translations[index] = static_cast<int64_t>(random() % 1500);
    }
    budgets.translations = static_cast<int64_t>(random() % 1500);
    std::vector<Choice> choices = choose_entries(entries, budgets);
    int64_t records = 0;
    int64_t translations = 0;
    size_t kept = 0;
    for (size_t e = 0; e < count; ++e) {
      if (choices[e] != Choice::kept) continue;
      kept += 1;
      records += entries[e].record;
      translations += entries[e].translation;
    }
    ASSERT_LE(records, budgets.records[0]) << trial;
    ASSERT_LE(translations, std::min(budgets.index_translations[0], budgets.translations)) << trial;
    // Choosing by price misses the best by at most an entry where both resources limit.
    EXPECT_GE(kept + 1, most_kept(entries, budgets)) << trial;
  }
}

TEST(DicfitSelection, ResourcesThatLimitAndTheListFirst) {
  // Index 0: records of 10 bytes (room for 5), translations of 100 bytes; index 1: records of 4
  // bytes (room for 20) and translations of 10 to 150 bytes, room for 1000 bytes of them in all.
  FitEntries entries;
  for (size_t e = 0; e < 8; ++e) entries.push_back({10, 100, Unlisted, entries.size() + 1, 0});
  for (size_t e = 0; e < 15; ++e) {
    entries.push_back({4, static_cast<int32_t>(10 + 10 * e), Unlisted, entries.size() + 1, 1});
  }
  FitBudgets budgets;
  budgets.records[0] = 50;
  budgets.records[1] = 80;
  for (int64_t& budget : budgets.index_translations) budget = 1 << 20;
  budgets.translations = 1 << 20;
  std::vector<Choice> choices = choose_entries(entries, budgets);
  EXPECT_EQ(std::count(choices.begin(), choices.begin() + 8, Choice::kept), 5);
  EXPECT_EQ(std::count(choices.begin(), choices.begin() + 8, Choice::records), 3);
  EXPECT_EQ(std::count(choices.begin() + 8, choices.end(), Choice::kept), 15);

  // Translations in all: index 1 keeps its shortest ones.
  budgets.translations = 500 + 550;  // index 0's five, and 10 + 20 + ... + 100 of index 1
  choices = choose_entries(entries, budgets);
  size_t kept = static_cast<size_t>(std::count(choices.begin(), choices.end(), Choice::kept));
  EXPECT_GE(kept, 14u);
  int64_t translations = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (choices[e] == Choice::kept) translations += entries[e].translation;
  }
  EXPECT_LE(translations, budgets.translations);
  EXPECT_EQ(choices.back(), Choice::translations);

  // One index's translations: index 1 may take 300 bytes.
  budgets.translations = 1 << 20;
  budgets.index_translations[1] = 300;
  choices = choose_entries(entries, budgets);
  EXPECT_EQ(std::count(choices.begin() + 8, choices.end(), Choice::kept), 7);  // 10 + 20 + ... + 70 = 280
  EXPECT_EQ(choices.back(), Choice::index_translations);

  // Index 0's first line listed first, the next four in reverse order, the last three unlisted:
  // the five listed ones stay.
  budgets.index_translations[1] = 1 << 20;
  for (size_t e = 0; e < 5; ++e) entries[e].rank = static_cast<int64_t>(100 - e);
  entries[0].rank = 0;
  choices = choose_entries(entries, budgets);
  for (size_t e = 0; e < 5; ++e) EXPECT_EQ(choices[e], Choice::kept) << e;
  for (size_t e = 5; e < 8; ++e) EXPECT_EQ(choices[e], Choice::records) << e;
  // Room for fewer: the listed ones go in the order of their ranks.
  budgets.records[0] = 30;
  choices = choose_entries(entries, budgets);
  EXPECT_EQ(choices[0], Choice::kept);
  EXPECT_EQ(choices[4], Choice::kept);  // rank 96
  EXPECT_EQ(choices[3], Choice::kept);  // rank 97
  EXPECT_EQ(choices[2], Choice::records);
  EXPECT_EQ(choices[1], Choice::records);
}

TEST(DicfitShortening, CutsAtTheLastSenseBoundaryWithinTheBytes) {
  struct Case {
    const char* line;
    size_t limit;
    const char* shortened;  // "" when the line stays
  } cases[] = {
      {"word#one; two; three\n", 20, ""},  // not longer than the limit
      {"word#one; two; three\n", 15, ""},  // exactly the limit
      {"word#one; two; three\n", 14, "word#one; two\n"},
      {"word#one; two; three\n", 8, "word#one; two\n"},  // the boundary at the limit
      {"word#one; two; three\n", 7, "word#one\n"},
      {"word#one; two; three\n", 2, ""},  // no boundary leaves a part that short
      {"word#; one; two\r\n", 3, ""},     // nor an empty one
      {"word#one; two; three\r\n", 10, "word#one; two\r\n"},
      {"word#one; two; three", 10, "word#one; two"},
      {"wo#rd#one; two; three\n", 10, "wo#rd#one\n"},  // the first "#" ends the word
      {"no translation; here\n", 3, ""},
      {"word#one;two;three\n", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.limit));
    EXPECT_EQ(shortened_line(c.line, c.limit), c.shortened);
  }
}

}  // namespace
