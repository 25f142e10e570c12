// Key sequences of words and the index number of their first two keys.
#include "key_sequence.h"

int make_key_sequence(const uint8_t* word, const LayoutTable& layout, KeySequence& sequence) {
  sequence = {};
  for (const uint8_t* p = word; *p != 0 && sequence.count < MaxKeys; ++p) {
    uint8_t key = layout[*p];
    if (key != 0) sequence.keys[sequence.count++] = key;
  }
  return sequence.count;
}
