// Key sequences of words and the index number of their first two keys.
#include "common/key_sequence.h"

// Unlike legacy_key_sequence, keyless characters cost no place: the walk reads on until 10 keys
// are stored or the word ends.
int make_key_sequence(const uint8_t* word, const LayoutTable& layout, KeySequence& sequence) {
  // Clearing first leaves count 0 for an empty word and every slot past count at 0.
  sequence = {};
  for (const uint8_t* p = word; *p != 0 && sequence.count < MaxKeys; ++p) {
    uint8_t key = layout[*p];
    if (key != 0) sequence.keys[sequence.count++] = key;
  }
  return sequence.count;
}

int legacy_key_sequence(const uint8_t* word, size_t length, const LayoutTable& layout, KeySequence& sequence) {
  sequence = {};
  // Example: a 14-byte word with two keyless characters among its first 10 gives 8 keys.
  size_t looked_at = length < MaxKeys ? length : MaxKeys;
  for (size_t i = 0; i < looked_at; ++i) {
    uint8_t key = layout[word[i]];
    if (key != 0) sequence.keys[sequence.count++] = key;
  }
  return sequence.count;
}

std::string key_digits(const uint16_t* keys, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + keys[i]);
  return digits;
}
