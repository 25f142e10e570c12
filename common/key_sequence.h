// Key sequences of words and the index number of their first two keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/layouts.h"

inline constexpr int MaxKeys = 10;

// The keys of a word, 2 to 9 each; slots past `count` hold 0.
struct KeySequence {
  uint16_t keys[MaxKeys];
  int count;
};

// Fills `sequence` with the keys of the NUL-terminated `word`: characters with key 0 are
// skipped, and the walk stops once 10 keys are stored. Returns the key count.
int make_key_sequence(const uint8_t* word, const LayoutTable& layout, KeySequence& sequence);

// dicpack's rule: only the first 10 characters of the `length`-byte `word` are looked at, and
// those without a key use up their place. Returns the key count (0 to 10).
int legacy_key_sequence(const uint8_t* word, size_t length, const LayoutTable& layout, KeySequence& sequence);

// The keys as digits ("4355"), as messages and reports name key sequences.
std::string key_digits(const uint16_t* keys, int count);

// Index number 0 to 63 of the first two keys: (k1 - 2) * 8 + (k2 - 2).
inline int index_number(int first_key, int second_key) { return (first_key - 2) * 8 + (second_key - 2); }
inline int index_number(const KeySequence& sequence) { return index_number(sequence.keys[0], sequence.keys[1]); }

// The two keys an index number stands for, as messages print them ("%i%i").
inline int index_first_key(int index) { return index / 8 + 2; }
inline int index_second_key(int index) { return index % 8 + 2; }

// The two keys of index `index` as a key sequence.
inline KeySequence index_keys(int index) {
  KeySequence keys{};
  keys.keys[0] = static_cast<uint16_t>(index_first_key(index));
  keys.keys[1] = static_cast<uint16_t>(index_second_key(index));
  keys.count = 2;
  return keys;
}
