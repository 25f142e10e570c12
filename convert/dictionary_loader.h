// Dictionary loading: the word#translation lines of the input file become WordEntries in the
// WordIndexes of their first two keys; bad lines are discarded with numbered warnings.
#pragma once

#include <cstdint>

namespace convert {

inline constexpr int MinWordLength = 2;
inline constexpr int MaxWordLength = 31;
inline constexpr int MaxTranslationLength = 16320;

// Reads the open dictionary file `fd` to its end and keeps every accepted line.
// Ends the run with "fatal: no words loaded\n" when no line was accepted.
void load_dictionary(int fd);

// Counts one discarded line and prints its warning.
void warn_discarded(int64_t line_number, const char* reason);

}  // namespace convert
