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

extern ChunkListArea g_chunk_list_area;

// Lays out the chunk lists of levels 1 to 5 and gives every slot with chunks its entry number.
// Ends the run when a slot has too many chunks for the header or an entry number needs more
// than 16 bits (a planning run goes on).
void build_chunk_list_area();

// Builds the index file in memory and writes it ("Writing index file... ").
void write_index_file();

}  // namespace dicpack
