// Substring compression: the SubstitutionTable of frequent 2- and 3-byte substrings of the words,
// and the one-byte substitution codes 127 + i that stand for entry i in stored word texts.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "common/chunk_format.h"
#include "convert/word_index.h"

namespace convert {

inline constexpr uint8_t LastSubstitutionCode = FirstSubstitutionCode + MaxSubstitutions - 1;

struct Substitution {
  const uint8_t* bytes;  // own copy in the StringPool; the first `length` bytes are used
  int32_t length;        // 2 or 3
};

// The entries by their first two bytes, so that compression tries at each position only the
// entries that begin with its two bytes. Entries are linked as their number plus one, so that a
// zeroed lookup holds none.
struct SubstitutionLookup {
  uint32_t keys[MaxSubstitutions] = {};           // `substring_key` of each entry
  uint8_t first_with_pair[65536] = {};            // 1 + first entry beginning with the pair, 0 if none
  uint8_t next_with_pair[MaxSubstitutions] = {};  // 1 + next entry with the same first two bytes, 0 if none
};

struct SubstitutionTable {
  Substitution entries[MaxSubstitutions];
  int count = 0;
  SubstitutionLookup lookup;  // made by `index_substitution_table` once the entries are final
};

// One distinct substring met while counting.
struct SubstringCount {
  const uint8_t* text;  // its first occurrence, inside a word's text; not terminated
  int32_t length;       // 2 or 3
  int32_t count;        // occurrences so far
  int32_t gain;         // (length - 1) * count: the bytes it would save
  bool selected;
  SubstringCount* next;  // next node of the same bucket
};

// Hash table of substring counts. Its exact shape decides which of two equal gains is chosen
// (buckets in increasing order, each chain from its newest node), so it is part of the output.
inline constexpr int SubstringBuckets = 7901;
struct SubstringCounter {
  std::vector<SubstringCount*> buckets = std::vector<SubstringCount*>(SubstringBuckets, nullptr);
  std::deque<SubstringCount> nodes;  // owns the nodes; a deque never moves them
  // Every node by its key, so that counting finds a substring in about one step instead of
  // walking its chain: open addressing, at most half full.
  struct KeySlot {
    uint32_t key;
    SubstringCount* node;  // nullptr: free
  };
  std::vector<KeySlot> by_key = std::vector<KeySlot>(1 << 12, KeySlot{0, nullptr});
};

// Bucket of the `length` bytes at `bytes`: h = h * 63 + b over the bytes, modulo 7901.
int substring_bucket(const uint8_t* bytes, int length);

// The `length` (2 or 3) bytes at `bytes` and the length in one number: equal keys, equal substrings.
inline uint32_t substring_key(const uint8_t* bytes, int length) {
  uint32_t key = static_cast<uint32_t>(length) << 24 | static_cast<uint32_t>(bytes[0]) << 16 |
                 static_cast<uint32_t>(bytes[1]) << 8;
  return length == 3 ? key | bytes[2] : key;
}

// Records one occurrence of the `length` (2 or 3) bytes at `text`.
void count_substring(SubstringCounter& counter, const uint8_t* text, int length);

// Counts the 2- and 3-byte substrings of every loaded word, index 0 to 63 in load order. A word
// that shares 4 or more leading bytes with the word before it is counted from the end of that
// shared part only.
void count_word_substrings(SubstringCounter& counter);

// Counts every 2- and 3-byte substring of the loaded words and chooses the table: 3-byte entries
// first, each length in order of selection. Called once, after loading.
void build_substitution_table();

// Fills the table's lookup from its entries; `build_substitution_table` calls it, and so must
// anything else that sets the entries.
void index_substitution_table();

// Replaces substrings of `entry`'s text from position `start` on by their codes, lowers its
// length accordingly and adds the bytes removed to the bytes-saved statistic.
void apply_substitutions(WordEntry& entry, int start);

}  // namespace convert
