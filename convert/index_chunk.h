// Index chunk: the dictionary header (format, word count, layout, container sizes, description),
// the key of every internal code, the display table of the special codes and the
// SubstitutionTable, written last as chunk 64.
#pragma once

#include <cstdint>
#include <vector>

namespace convert {

// Assembles the index chunk from the final tables of the run; its length is 352 bytes plus
// 3 per SubstitutionTable entry.
std::vector<uint8_t> build_index_chunk();

}  // namespace convert
