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

// What became of one line of the dictionary file, for a planner (dicfit).
struct LineFate {
  const char* reason = nullptr;  // why it was discarded; nullptr for an accepted line
  int index = -1;                // accepted: its WordIndex and its place there
  int32_t ordinal = -1;
  int64_t unknown_characters = 0;  // characters of the line decoded to "?" and counted
  std::vector<uint32_t> specials;  // its special characters, as the decoder noted them
};

// The lines of a planning run in file order: line n is `lines[n - 1]`. With a log set, loading
// notes each line here instead of printing warnings, and does not stop when nothing was accepted.
struct LoadLog {
  std::vector<LineFate> lines;
  int64_t unknown_so_far = 0;  // unknown characters before the line being noted
};

// Reads the open dictionary file `fd` to its end and keeps every accepted line.
// Ends the run with "fatal: no words loaded\n" when no line was accepted (unless a log is set).
void load_dictionary(int fd);

// Keeps an accepted word (`keys` of at least two keys) with its translation: copies both texts
// into the StringPool and appends the WordEntry to the WordIndex of its first two keys.
WordEntry& add_loaded_word(const uint8_t* word, int32_t word_length, const KeySequence& keys,
                           const uint8_t* translation, int32_t translation_length);

// Counts one discarded line and prints its warning (or notes it in the log).
void warn_discarded(int64_t line_number, const char* reason);

}  // namespace convert
