// Substring compression in-process: the substring counter, the choice and order of the
// substitution table, the cap that keeps codes below word bytes, and compressing words.
#include "convert/substitution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/run_state.h"
#include "tests/convert/record_loop_support.h"

using namespace convert;

namespace {

const uint8_t* text_bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

std::string text_of(const WordEntry& entry) {
  return std::string(reinterpret_cast<const char*>(entry.text), static_cast<size_t>(entry.length));
}

// Appends `word` to WordIndex `index` as the loader would (only text and length matter here).
void add_word(const std::string& word, int index = 0) {
  WordEntry& entry = add_word_entry(index);
  entry.text = pool_store(g_run.pool, text_bytes(word), word.size());
  entry.length = static_cast<int32_t>(word.size());
}

void add_words(const std::string& word, int times) {
  for (int i = 0; i < times; ++i) add_word(word);
}

// `count` distinct two-letter words aa, ab, ... in increasing bucket order (bucket = 63 * first +
// second, below 7901 for small letters), each added `times` times.
std::vector<std::string> add_letter_pairs(int count, int times) {
  std::vector<std::string> pairs;
  for (char first = 'a'; first <= 'z' && static_cast<int>(pairs.size()) < count; ++first) {
    for (char second = 'a'; second <= 'z' && static_cast<int>(pairs.size()) < count; ++second) {
      pairs.push_back({first, second});
      add_words(pairs.back(), times);
    }
  }
  return pairs;
}

std::vector<std::string> table_entries() {
  std::vector<std::string> entries;
  for (int i = 0; i < g_run.substitutions.count; ++i) {
    const Substitution& entry = g_run.substitutions.entries[i];
    entries.emplace_back(reinterpret_cast<const char*>(entry.bytes), static_cast<size_t>(entry.length));
  }
  return entries;
}

int counted(const SubstringCounter& counter, const std::string& substring) {
  int length = static_cast<int>(substring.size());
  for (SubstringCount* node = counter.buckets[static_cast<size_t>(substring_bucket(text_bytes(substring), length))];
       node != nullptr; node = node->next) {
    if (node->length == length && std::string(reinterpret_cast<const char*>(node->text), node->length) == substring) {
      return node->count;
    }
  }
  return 0;
}

class Compression : public testing::Test {
 protected:
  void SetUp() override { start_test_run(); }
};

}  // namespace

TEST_F(Compression, BucketsAndChains) {
  EXPECT_EQ(substring_bucket(text_bytes("ab"), 2), 6209);
  EXPECT_EQ(substring_bucket(text_bytes("abc"), 3), 4117);

  // 223 * 63 + 61 = 6209 + 7901: same bucket as "ab"; the newer node leads the chain.
  const std::string ab = "ab", other = "\xDF=", ab_again = "ab";
  SubstringCounter counter;
  count_substring(counter, text_bytes(ab), 2);
  count_substring(counter, text_bytes(other), 2);
  count_substring(counter, text_bytes(ab_again), 2);
  SubstringCount* head = counter.buckets[6209];
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->text, text_bytes(other));
  ASSERT_NE(head->next, nullptr);
  EXPECT_EQ(head->next->text, text_bytes(ab));  // the first occurrence, not a later one
  EXPECT_EQ(head->next->count, 2);
  EXPECT_EQ(head->next->gain, 2);
  EXPECT_EQ(head->next->next, nullptr);
}

// A word sharing 4 or more leading bytes with the word before it (across indexes too) is counted
// from the end of the shared part; a shorter shared part does not count.
TEST_F(Compression, CountingSkipsLongSharedPrefix) {
  add_word("abcdef", 0);
  add_word("abcdxy", 5);  // shares 4: only "xy"
  add_word("abcd", 5);    // shares 4, all of it: nothing
  add_word("abz", 5);     // shares 2: all of it
  add_word("ab", 9);      // a 2-byte word: one 2-byte substring
  SubstringCounter counter;
  count_word_substrings(counter);
  const struct {
    const char* substring;
    int count;
  } expected[] = {{"ab", 3},  {"bc", 1}, {"cd", 1},  {"dx", 0},  {"xy", 1}, {"cdx", 0},
                  {"abc", 1}, {"bz", 1}, {"abz", 1}, {"def", 1}, {"ef", 1}};
  for (const auto& e : expected) EXPECT_EQ(counted(counter, e.substring), e.count) << e.substring;

  // The previous word is compared as a terminated text: after "abcd" the word "abcdez" shares 4
  // bytes, not the 5 it shares with "abcdef" two words back.
  start_test_run();
  add_word("abcdef");
  add_word("abcd");
  add_word("abcdez");
  SubstringCounter after_shorter;
  count_word_substrings(after_shorter);
  EXPECT_EQ(counted(after_shorter, "ez"), 1);
}

TEST_F(Compression, OnlySubstringsCountedThreeTimesAreChosen) {
  add_words("ab", 2);
  add_words("cd", 3);
  build_substitution_table();
  EXPECT_EQ(table_entries(), (std::vector<std::string>{"cd"}));
}

TEST_F(Compression, EmptyTableLeavesWordsUnchanged) {
  add_words("ab", 2);
  add_word("cdefgh");
  build_substitution_table();
  EXPECT_EQ(g_run.substitutions.count, 0);
  WordEntry& entry = g_run.word_indexes[0].back();
  apply_substitutions(entry, 0);
  EXPECT_EQ(text_of(entry), "cdefgh");
  EXPECT_EQ(g_run.stats.bytes_saved, 0);
}

// Equal gains go to the substring met first: lower bucket first, and within a bucket the newest.
TEST_F(Compression, EqualGainsFollowScanOrder) {
  add_words("zz", 3);
  add_words("ab", 3);
  add_words("\xDF=", 3);  // same bucket as "ab", created later
  build_substitution_table();
  EXPECT_EQ(table_entries(), (std::vector<std::string>{"\xDF=", "ab", "zz"}));
}

// 64 substrings of higher gain take the first 64 passes; the last pass decides between a 3-byte
// substring of gain 10 and a 2-byte one by gain, and between equal gains by bucket.
TEST_F(Compression, LastPassByGainThenScanOrder) {
  const struct {
    std::string two_byte;  // its bucket: "12" 3137, "zz" 7808; "abc" lies in 4117
    int two_byte_times;
    const char* chosen;
  } cases[] = {{"12", 9, "abc"}, {"12", 10, "12"}, {"zz", 10, "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.two_byte + " x" + std::to_string(c.two_byte_times));
    start_test_run();
    for (char first = 'A'; first < 'I'; ++first) {
      for (char second = 'A'; second < 'I'; ++second) add_words({first, second}, 20);
    }
    add_words("abc", 5);
    add_words(c.two_byte, c.two_byte_times);
    build_substitution_table();
    std::vector<std::string> entries = table_entries();
    ASSERT_EQ(entries.size(), 65u);
    const std::string other = c.chosen == c.two_byte ? "abc" : c.two_byte;
    EXPECT_EQ(std::count(entries.begin(), entries.end(), c.chosen), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), other), 0);
  }
}

TEST_F(Compression, AtMost65OfHighestGain) {
  std::vector<std::string> pairs = add_letter_pairs(70, 3);
  add_words(pairs[69], 1);  // gain 4: chosen first although met last
  build_substitution_table();
  std::vector<std::string> expected = {pairs[69]};
  expected.insert(expected.end(), pairs.begin(), pairs.begin() + 64);
  EXPECT_EQ(table_entries(), expected);
}

// 3-byte entries first, each length in order of selection; the table keeps its own bytes when
// the words it came from are compressed.
TEST_F(Compression, LengthOrderAndOwnCopies) {
  add_words("xy", 10);  // gain 10
  add_words("abc", 4);  // gain 8; "ab" and "bc" gain 4 each
  add_words("qr", 6);   // gain 6
  build_substitution_table();
  const std::vector<std::string> expected = {"abc", "xy", "qr", "ab", "bc"};
  EXPECT_EQ(table_entries(), expected);
  for (WordEntry& entry : g_run.word_indexes[0]) apply_substitutions(entry, 0);
  EXPECT_EQ(table_entries(), expected);
  EXPECT_EQ(text_of(g_run.word_indexes[0][10]), "\x7F");
  EXPECT_EQ(g_run.stats.bytes_saved, 10 * 1 + 4 * 2 + 6 * 1);
}

TEST_F(Compression, CompressFromStart) {
  const std::string ing = "ing", in = "in", ng = "ng";
  g_run.substitutions.entries[0] = {text_bytes(ing), 3};
  g_run.substitutions.entries[1] = {text_bytes(in), 2};
  g_run.substitutions.entries[2] = {text_bytes(ng), 2};
  g_run.substitutions.count = 3;
  index_substitution_table();
  const struct {
    std::string word;
    int start;
    std::string stored;
    int saved;
  } cases[] = {
      {"singing", 0, "s\x7F\x7F", 4}, {"singing", 4, "sing\x7F", 2},
      {"sing", 3, "sing", 0},       // fewer than two bytes from the start
      {"ining", 0, "\x80\x7F", 3},  // 3-byte entries win over 2-byte ones at the same place
      {"ngin", 0, "\x81\x80", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word + " from " + std::to_string(c.start));
    g_run.stats.bytes_saved = 0;
    add_word(c.word);
    WordEntry& entry = g_run.word_indexes[0].back();
    apply_substitutions(entry, c.start);
    EXPECT_EQ(text_of(entry), c.stored);
    EXPECT_EQ(entry.text[entry.length], 0);
    EXPECT_EQ(g_run.stats.bytes_saved, c.saved);
  }
}

// A word byte from 127 to 191 limits the table to the codes below it, so that every stored word
// reads back as it was loaded; bytes outside that range change nothing.
TEST_F(Compression, WordBytesCapTheTable) {
  const struct {
    std::string word;
    int entries;
  } cases[] = {
      {"q\xB8z", 57},  // CP1251 ё
      {"q\x7Fz", 0},   // DEL
      {"q\x80z", 1},  {"q\xBFz", 64}, {"q\xC0z", 65}, {"q~z", 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.word));
    start_test_run();
    std::vector<std::string> pairs = add_letter_pairs(70, 3);
    add_word(c.word);
    add_words("ab" + c.word, 3);  // a word holding the byte and frequent substrings
    build_substitution_table();
    EXPECT_EQ(g_run.substitutions.count, c.entries);

    std::vector<std::string> loaded;
    for (const WordEntry& entry : g_run.word_indexes[0]) loaded.push_back(text_of(entry));
    for (WordEntry& entry : g_run.word_indexes[0]) apply_substitutions(entry, 0);
    for (size_t i = 0; i < loaded.size(); ++i)
      EXPECT_EQ(expand_stored_text(text_of(g_run.word_indexes[0][i])), loaded[i]) << i;
    EXPECT_EQ(text_of(g_run.word_indexes[0][pairs.size() * 3]), c.word);
  }
}
