// Test support for dicpack: a run of the real binary with its two output files, and reading the
// little-endian numbers of those files.
#pragma once

#include <cstdint>
#include <string>

#include "common/legacy_format.h"
#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

struct DicpackRun {
  ProgramResult result;
  bool dictionary_exists = false;
  bool index_exists = false;
  std::string dictionary;  // contents of the dictionary file
  std::string index;       // contents of the index file
};

// Runs `dicpack <layout> <direction> d.dic d.idx` in a scratch directory with `input` on
// standard input.
DicpackRun run_dicpack(const std::string& layout, const std::string& input, const std::string& direction = "en-ru");

// Length of the help record, which is also the record offset of the first word record.
inline uint32_t help_record_length(const DicpackRun& run) { return le_at(run.dictionary, 0, 2); }

// The index file's size for S special characters and E chunk-list entries.
inline size_t index_file_size(size_t specials, size_t entries) {
  return LegacyIndexFixedSize + 2 * specials + 3 * entries;
}
