// Dictionary loading: the word#translation lines of the input file become WordEntries in the
// WordIndexes of their first two keys; bad lines are discarded with numbered warnings.
#pragma once

#include <cstdint>

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "convert/word_index.h"

namespace convert {

inline constexpr int MinWordLength = 2;

// Reads the open dictionary file `fd` to its end and keeps every accepted line.
// Ends the run with "fatal: no words loaded\n" when no line was accepted.
void load_dictionary(int fd);

// Keeps an accepted word (`keys` of at least two keys) with its translation: copies both texts
// into the StringPool and appends the WordEntry to the WordIndex of its first two keys.
WordEntry& add_loaded_word(const uint8_t* word, int32_t word_length, const KeySequence& keys,
                           const uint8_t* translation, int32_t translation_length);

// Counts one discarded line and prints its warning.
void warn_discarded(int64_t line_number, const char* reason);

}  // namespace convert
