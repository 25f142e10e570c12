// WordEntry and WordIndex: the accepted dictionary lines, grouped by the index number of their
// first two keys and kept in load order.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/key_sequence.h"

namespace convert {

struct WordEntry {
  uint8_t* text;               // the word in internal code, NUL-terminated, in the StringPool;
                               // rewritten in place when substitution codes are applied
  int32_t length;              // bytes of the word, 2 to 31 as loaded
  KeySequence keys;            // key count 2 to 10
  uint8_t* translation;        // the translation in internal code, NUL-terminated, in the StringPool
  int32_t translation_length;  // 1 to 16320
  int32_t record_size;         // bytes of its word record, set by the record loop
  int64_t line;                // its line in the dictionary file
};

// A WordIndex: the entries of one index number, in load order; nothing is ever sorted.
using WordIndex = std::vector<WordEntry>;

// A new entry at the end of WordIndex `index`, for the loader to fill in.
WordEntry& add_word_entry(int index);

// Leading bytes of the `length`-byte `text` that equal the NUL-terminated `previous` word: what a
// word shares with the word before it, both when substrings are counted and when records are built.
inline int shared_prefix(const uint8_t* text, int length, const uint8_t* previous) {
  int p = 0;
  while (p < length && text[p] == previous[p]) ++p;
  return p;
}

}  // namespace convert
