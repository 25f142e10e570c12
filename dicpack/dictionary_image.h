// The dictionary file: the help record and one word record per entry, built in memory back to
// back, with the split offset that word records carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dicpack {

// The complete contents of the dictionary file; a record's offset is its position here.
struct DictionaryImage {
  std::vector<uint8_t> bytes;
};

extern DictionaryImage g_dictionary_image;

// Position of the first byte of the first blank-separated word of `translation` that holds a
// run of Cyrillic letters not directly followed by a full stop; 0 when none qualifies, and
// always 0 unless the layout code is "er".
size_t compute_split_offset(std::string_view translation);

// Builds the help record and then the word records in load order, entering every word into the
// key levels. Ends the run when a word, its split offset or its record offset does not fit the
// record format (a planning run goes on).
void build_records();

// Writes the image to the dictionary file ("Writing dictionary file... ").
void write_dictionary_file();

}  // namespace dicpack
