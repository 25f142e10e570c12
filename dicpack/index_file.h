// The index file: header, layout table, special character table, the five key-level tables and
// the chunk-list area they point into.
#pragma once

#include <cstdint>
#include <vector>

namespace dicpack {

// The chunk lists of all slots, one 3-byte entry per chunk (the low 24 bits of the record
// offset, the top bit of the list's last entry set), after the empty entry 0.
struct ChunkListArea {
  std::vector<uint8_t> bytes;
};

// Lays out the chunk lists of levels 1 to 5 and gives every slot with chunks its entry number. A
// slot with too many chunks for the header, and an entry number that needs more than 16 bits, are
// limit breaches.
void build_chunk_list_area();

// Builds the index file in memory and writes it ("Writing index file... ").
void write_index_file();

}  // namespace dicpack
