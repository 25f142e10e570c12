// Reader of a dicpack dictionary: the dictionary file of length-prefixed records and the index
// file with its header, layout table, special characters, five key level tables and chunk lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/key_sequence.h"
#include "common/layouts.h"
#include "common/legacy_format.h"
#include "dicview/file_bytes.h"
#include "dicview/text_mapping.h"

namespace dicview {

struct LegacyHeader {
  uint8_t format = 0;      // byte 0, 2
  uint8_t reserved_1 = 0;  // byte 1, 0
  uint32_t words = 0;
  uint8_t layout_id = 0;
  uint8_t level_entry_width = 0;      // byte 7, 2
  uint8_t level_count = 0;            // byte 8, 5
  uint8_t list_entry_width = 0;       // byte 9, 3
  uint8_t reserved_10 = 0;            // byte 10, 0
  uint8_t chunks_byte = 0;            // byte 11: max chunks on index / 4 + 1
  uint32_t special_table_offset = 0;  // 320 when there are special characters, else 0
  uint8_t direction_field[DirectionFieldSize] = {};
  std::string direction;  // up to its first zero byte
  uint32_t area_offset = 0;
  uint32_t layout_offset = 0;
  uint32_t level_offsets[KeyLevelCount] = {};
  uint32_t reserved_60 = 0;
  int special_count = 0;  // S, from where the key level 1 table begins
  uint16_t specials[MaxLegacySpecials] = {};
  LayoutTable keys{};
  size_t area_entries = 0;  // E, entry 0 included
};

struct LegacyDictionary {
  FileBytes dictionary;
  FileBytes index;
  LegacyHeader header;
  TextMapping text{};
  // Per chunk-list entry, the entry with the end bit that ends a list running through it (0 for
  // none); filled by the first call of chunk_list_end.
  std::vector<uint32_t> list_ends;
};

extern LegacyDictionary g_legacy;

// Reads both files and the fields of the index file header. An index file whose layout cannot be
// found from its header ends the run; the rest is checked as it is read.
void load_legacy_dictionary(const std::string& dictionary_path, const std::string& index_path);

// One record of the dictionary file.
struct LegacyRecord {
  size_t offset = 0;
  size_t length = 0;  // record length, its two length bytes included
  int name_length = 0;
  int split_offset = 0;
  const uint8_t* name = nullptr;
  const uint8_t* text = nullptr;
  size_t text_length = 0;
};

// The record at `offset`; a record that does not lie within the file ends the run.
LegacyRecord legacy_record_at(size_t offset);

// Whether `record` is named as the help record ("Help" and nine blanks).
bool has_help_record_name(const LegacyRecord& record);

// Keys of a word: the keys of its first 10 characters, characters without a key skipped.
KeySequence legacy_word_keys(const LegacyRecord& record);

// Slot number of the first `level` keys; a key that is not 2 to 9 ends the run.
uint32_t level_slot_of(const uint16_t* keys, int level);

// The level table entry of `slot` at `level`: the entry number of its chunk list, 0 for none.
uint32_t level_table_entry(int level, uint32_t slot);

// The record offsets of the chunk list that begins at entry number `entry`, up to the entry with
// the end bit; a list that runs past the chunk-list area ends the run.
std::vector<uint32_t> chunk_list(uint32_t entry);

// The entry number of the last entry (the one with the end bit) of the chunk list that begins at
// entry number `entry`, found in constant time after one pass over the chunk-list area; a list
// that lies outside the area or has no end ends the run.
uint32_t chunk_list_end(uint32_t entry);

// One chunk of a chunk list as it is read: its first record and the next chunk start of the list
// (SIZE_MAX for the last).
struct ListChunk {
  size_t start;
  size_t stop;
};

// The chunks of a list of record offsets: each distinct offset once, in storage order. Each chunk
// stops at the list's next chunk start, so that no record is read twice for one list, however the
// offsets are ordered.
std::vector<ListChunk> list_chunks(const std::vector<uint32_t>& offsets);

using LegacyWordVisitor = std::function<void(const LegacyRecord& record, const KeySequence& keys)>;

// Where the reading of a chunk stopped: the offset of the first record not read, and whether its
// word does not begin with the prefix.
struct LegacyChunkEnd {
  size_t offset;
  bool by_keys;
};

// Reads the words of the chunk that begins at record offset `start`: up to the first word whose
// keys do not begin with the `level` keys of `prefix`, the first record at or past `stop` (the
// list's next chunk start) or the end of the dictionary file, whichever comes first.
LegacyChunkEnd read_legacy_chunk(size_t start, size_t stop, const uint16_t* prefix, int level,
                                 const LegacyWordVisitor& visit);

}  // namespace dicview
