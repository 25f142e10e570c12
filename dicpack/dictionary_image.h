// The dictionary file: the help record and one word record per entry, built in memory back to
// back, with the split offset that word records carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dicpack/loading.h"

namespace dicpack {

// The complete contents of the dictionary file; a record's offset is its position here.
struct DictionaryImage {
  std::vector<uint8_t> bytes;
};

// Position of the first byte of the first blank-separated word of `translation` that holds a
// run of Cyrillic letters not directly followed by a full stop; 0 when none qualifies, and
// always 0 unless the layout code is "er".
size_t compute_split_offset(std::string_view translation);

// Bytes of the word record of `entry`.
size_t record_size(const LegacyWordEntry& entry);

// Builds the help record and then the word records in load order, entering every word into the
// key levels. A word, a split offset or a record offset that does not fit the record format is a
// limit breach.
void build_records();

// Writes the image to the dictionary file ("Writing dictionary file... ").
void write_dictionary_file();

}  // namespace dicpack
