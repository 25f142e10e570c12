// Word records built by the record loop: prefix sharing with its rounding rules, the translation
// length in one or two bytes, base words, and substitution from the shared prefix on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "convert/run_state.h"
#include "convert/substitution.h"
#include "tests/convert/record_loop_support.h"
#include "tests/support/byte_text.h"

using namespace convert;

namespace {

// A record's bytes: the given ones, then `text`.
Bytes record_of(std::initializer_list<int> values, const std::string& text = "") {
  // The values become leading bytes and the text follows; the result is turned into Bytes so it
  // can be compared with a record read back from a built container.
  std::string bytes = bytes_of(values) + text;
  return Bytes(bytes.begin(), bytes.end());
}

// Each entry is stored in the run's pool and placed at the table's current count, so the order of
// `entries` decides each entry's position in the table.
void set_substitutions(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    g_run.substitutions.entries[g_run.substitutions.count++] = {
        pool_store(g_run.pool, reinterpret_cast<const uint8_t*>(entry.data()), entry.size()),
        static_cast<int32_t>(entry.size())};
  }
  // This runs once after all entries are placed, including when the list is empty, so every case
  // indexes its table the same way.
  index_substitution_table();
}

}  // namespace

// Each case loads its words into a run of its own, builds the containers, and checks only two
// things: the last record of the last word's container and the run's base-word count.
TEST(WordRecords, LastRecordOfEachFixture) {
  const struct {
    const char* name;
    std::vector<std::string> substitutions;
    // Each translation length becomes a translation of that many bytes through translation_of, so
    // a case can cross the one-byte/two-byte boundary of the length.
    std::vector<std::pair<std::string, int>> words;  // word and translation length, in load order
    Bytes last_record;
    int base_words;
  } cases[] = {
      {"shares the whole shorter word", {}, {{"table", 5}, {"tables", 5}}, record_of({0xA6, 0x05}, "s"), 1},
      {"13 shared bytes round to 12, long translation",
       {},
       {{"international", 5}, {"internationally", 300}},
       record_of({0xCF, 0xEC, 0x04}, "lly"),
       1},
      {"same 5-byte word twice", {}, {{"hello", 1}, {"hello", 1}}, record_of({0xA5, 0x01}), 1},
      {"same 8-byte word twice shares 7", {}, {{"absolute", 1}, {"absolute", 1}}, record_of({0xE8, 0x01}, "e"), 1},
      {"same 20-byte word twice shares 14",
       {},
       {{"internationalization", 1}, {"internationalization", 1}},
       record_of({0xF4, 0x01}, "zation"),
       1},
      {"12-byte word sharing 9 takes 8",
       {},
       {{"abcdefghiqrs", 1}, {"abcdefghixyz", 1}},
       record_of({0x8C, 0x01}, "ixyz"),
       1},
      {"long word sharing one byte takes none and is no base word",
       {},
       {{"abcdefghij", 1}, {"accdefghij", 1}},
       record_of({0x0A, 0x01}, "accdefghij"),
       1},
      {"first word of an index shares nothing",
       {},
       {{"abxxxxx", 1}, {"adxxxxx", 1}},
       record_of({0x07, 0x01}, "adxxxxx"),
       2},
      {"translation of 191 bytes", {}, {{"ab", 191}}, record_of({0x02, 0xBF}, "ab"), 1},
      {"translation of 192 bytes", {}, {{"ab", 192}}, record_of({0x02, 0xC0, 0x03}, "ab"), 1},
      {"translation of 200 bytes", {}, {{"ab", 200}}, record_of({0x02, 0xC8, 0x03}, "ab"), 1},
      {"translation of 16320 bytes", {}, {{"ab", 16320}}, record_of({0x02, 0xC0, 0xFF}, "ab"), 1},
      {"two-byte word that is a substitution", {"ab"}, {{"ab", 1}}, record_of({0x01, 0x01, 0x7F}), 1},
      // The prefix is compared with the previous word as stored, codes included.
      {"prefix against the stored previous word",
       {"ab"},
       {{"abab", 1}, {"ababx", 1}},
       record_of({0x03, 0x01, 0x7F, 0x7F}, "x"),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The run starts before the substitutions and words are added, so what one case puts into
    // g_run is separate from the next case.
    start_test_run();
    set_substitutions(c.substitutions);
    // The index is kept from the last word, so the container that is read is the one holding that
    // word's record, even when earlier words fall in other indexes.
    int index = 0;  // that of the last word
    for (const auto& [word, translation_length] : c.words) {
      index = index_number(add_test_word(word, translation_of(translation_length)).keys);
    }
    // The build must complete before any container is read; otherwise the assert stops this case
    // and shows the phase's messages.
    PhaseResult result = build_containers();
    ASSERT_TRUE(result.completed) << result.messages;
    ReadContainer view = read_built_container(index);
    // This guards the back() call below, which needs at least one record.
    ASSERT_FALSE(view.records.empty());
    EXPECT_EQ(view.records.back().bytes, c.last_record);
    // base_words is a count for the whole run, so every word the case loads adds to it, not only
    // the words of the container read above.
    EXPECT_EQ(g_run.stats.base_words, c.base_words);
  }
}
