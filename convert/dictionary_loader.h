// Dictionary loading: the word#translation lines of the input file become WordEntries in the
// WordIndexes of their first two keys; bad lines are discarded with numbered warnings.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "convert/word_index.h"

namespace convert {

inline constexpr int MinWordLength = 2;

// Why a line is discarded, in the order the loader checks.
enum class DiscardReason : uint8_t {
  none,  // the line is accepted
  line_too_long,
  no_hash,
  word_too_short,
  word_too_long,
  empty_translation,
  translation_too_long,
  too_few_keys,
};

// The reason as the warning names it ("word is <2 characters").
const char* discard_reason_text(DiscardReason reason);

// What became of one line of the dictionary file in a planning run.
struct LineFate {
  DiscardReason reason = DiscardReason::none;
  int64_t unknown_characters = 0;  // characters of the line decoded to "?" and counted
  std::vector<uint32_t> specials;  // its special characters, as the decoder noted them
};

// Reads the open dictionary file `fd` to its end and keeps every accepted line. Ends the run with
// "fatal: no words loaded\n" when no line was accepted. A planning run notes the fate of every
// line in the run state instead of warning, and does not stop when nothing was accepted.
void load_dictionary(int fd);

// Keeps the accepted word of line `line` (`keys` of at least two keys) with its translation:
// copies both texts into the StringPool and appends the WordEntry to the WordIndex of its first
// two keys.
WordEntry& add_loaded_word(int64_t line, const uint8_t* word, int32_t word_length, const KeySequence& keys,
                           const uint8_t* translation, int32_t translation_length);

// Counts one discarded line and prints its warning (a planning run notes it instead).
void warn_discarded(int64_t line_number, DiscardReason reason);

}  // namespace convert
