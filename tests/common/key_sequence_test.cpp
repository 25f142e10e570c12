// Key sequences of words in the internal code, and index numbers.
#include "common/key_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/decode.h"

namespace {

// Fills every key slot with 7 and sets count to 3 before the call, so the checks below prove that
// make_key_sequence rewrites count and zeroes each slot from the returned count up to MaxKeys.
// Only the first count keys are returned.
std::vector<int> keys_of(const std::string& word, const LayoutTable& layout) {
  KeySequence sequence;
  for (uint16_t& key : sequence.keys) key = 7;  // leftovers of an earlier word
  sequence.count = 3;
  int count = make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), layout, sequence);
  EXPECT_EQ(count, sequence.count);
  // A nonzero slot past the count would be a leftover of an earlier word that the function failed
  // to clear.
  for (int i = count; i < MaxKeys; ++i) EXPECT_EQ(sequence.keys[i], 0) << word << ", slot " << i;
  return std::vector<int>(sequence.keys, sequence.keys + count);
}

TEST(MakeKeySequence, Cases) {
  using Keys = std::vector<int>;
  struct Case {
    const char* name;
    const LayoutTable& layout;
    std::string word;  // internal code
    Keys keys;
  };
  // Only ten key slots are filled: twelve letters stop at j, giving 5. Blanks, hyphens and dots
  // have no key and do not count toward the ten, and a character the layout does not map gives
  // nothing.
  const Case cases[] = {
      {"twelve letters give the first ten keys", LayoutTableE, "abcdefghijkl", {2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
      {"keyless characters do not use up the limit",
       LayoutTableE,
       " a-b c.d e f g h i j k l",
       {2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
      {"hyphen after the first letter", LayoutTableE, "d-og", {3, 6, 4}},
      {"capitals", LayoutTableE, "DOG", {3, 6, 4}},
      {"latin word on a russian layout", LayoutTableS, "dog", {}},
      {"cyrillic word on layout e", LayoutTableE, "\xEF\xF0\xE8", {}},
      {"privet on layout s", LayoutTableS, "\xEF\xF0\xE8\xE2\xE5\xF2", {6, 6, 4, 2, 3, 7}},
      {"privet on layout n", LayoutTableN, "\xEF\xF0\xE8\xE2\xE5\xF2", {5, 6, 4, 2, 3, 6}},
      {"privet on layout t", LayoutTableT, "\xCF\xD0\xC8\xC2\xC5\xD2", {7, 7, 4, 8, 3, 8}},
      {"digits on layout 1", LayoutTable1, "1a0", {2, 2, 9}},
      {"digits on layout e", LayoutTableE, "1a0", {2}},
      {"cp1251 yo has no key", LayoutTableS, "\xB8\xA8\xE6", {3}},
      {"empty word", LayoutTableE, "", {}},
  };
  // On failure, the case name is printed with the mismatch.
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.word, c.layout), c.keys) << c.name;
}

// The six characters decode to internal codes that give the same five keys in every layout, so one
// of them contributes no key.
TEST(MakeKeySequence, DecodedSpecialCharactersHaveTheirKeysInEveryLayout) {
  struct Layout {
    const char* name;
    const LayoutTable& table;
  };
  for (const Layout& l : {Layout{"e", LayoutTableE}, Layout{"1", LayoutTable1}, Layout{"s", LayoutTableS},
                          Layout{"n", LayoutTableN}, Layout{"t", LayoutTableT}}) {
    // convert_special_characters takes a non-const pointer, so it works on a copy and the shared
    // table stays as it was. The copy is then the layout used for the keys.
    LayoutTable layout = l.table;
    SpecialCharacters specials = convert_special_characters(&layout);
    const std::string word = "éёßñź×";
    // Holds one output byte per input byte plus a zero terminator from value-initialisation,
    // because keys_of reads the result as a C string.
    std::vector<uint8_t> decoded(word.size() + 1);
    decode_text(specials, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data(), EncodingMode::utf8);
    EXPECT_EQ(keys_of(reinterpret_cast<const char*>(decoded.data()), layout), (std::vector<int>{3, 3, 7, 6, 9}))
        << "layout " << l.name;
  }
}

TEST(IndexNumber, FromTheFirstTwoKeysAndBack) {
  struct Case {
    uint16_t first, second;
    int index;
  };
  // The index is (first - 2) * 8 + (second - 2), for example (6, 6) gives 4 * 8 + 4 = 36, so
  // indices run from 0 for (2, 2) to 63 for (9, 9). index_first_key and index_second_key must
  // invert it.
  for (const Case& c : {Case{2, 2, 0}, Case{2, 9, 7}, Case{6, 6, 36}, Case{9, 2, 56}, Case{9, 9, 63}}) {
    KeySequence sequence{{c.first, c.second, 5}, 3};
    EXPECT_EQ(index_number(sequence), c.index);
    EXPECT_EQ(index_first_key(c.index), c.first);
    EXPECT_EQ(index_second_key(c.index), c.second);
  }
}

}  // namespace

// Unlike make_key_sequence, the limit here is the first ten characters, keyless ones included.
// "a-b-c-d-e-f" is cut after "a-b-c-d-e-" and gives five keys, and "- -" gives none.
TEST(LegacyKeySequence, KeysOfTheFirstTenCharactersOnly) {
  const struct {
    std::string word;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"a-b-c-d-e-f", {2, 2, 2, 3, 3}},
      {"abcdefghijkl", {2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
      {"1 0", {2, 9}},
      {"- -", {}},
  };
  for (const auto& c : cases) {
    KeySequence keys;
    int count = legacy_key_sequence(reinterpret_cast<const uint8_t*>(c.word.data()), c.word.size(), LayoutTable1, keys);
    EXPECT_EQ(count, static_cast<int>(c.keys.size())) << c.word;
    EXPECT_EQ(std::vector<uint16_t>(keys.keys, keys.keys + count), c.keys) << c.word;
  }
}
