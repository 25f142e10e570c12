// Test support for the record loop in-process: words entered by hand (layout e, CP1251 mode), the
// dictionary builder run as the run sequence runs it, and the containers it produced read back
// through dicview's reader.
#pragma once

#include <string>

#include "convert/word_index.h"
#include "tests/convert/container_read_back.h"
#include "tests/support/program_run.h"

// Puts every table of the run back in its starting state, with layout e selected.
void start_test_run();

// Adds `word` with `translation` to the WordIndex of its first two keys, as the loader does.
convert::WordEntry& add_test_word(const std::string& word, const std::string& translation);

// A translation of `length` bytes.
std::string translation_of(int length);

// The phases after loading from the record loop on (the SubstitutionTable stays as the test set it),
// with what the run prints between them: the chunk statistics, the size statistics, or the fatal
// message of the first limit breach.
PhaseResult build_containers();

// The finished word container of `index` (header, records, terminator).
Bytes word_container_bytes(int index);

// Word container `index` as dicview's reader reads it, with the run's translation containers,
// SubstitutionTable and layout handed to the reader in place of an output directory.
ReadContainer read_built_container(int index);

// A stored text with its substitution codes expanded by dicview's reader, with the run's
// SubstitutionTable.
std::string expand_stored_text(const std::string& stored);
