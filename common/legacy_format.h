// Facts of the legacy format that dicpack writes and dicview reads: the dictionary file of
// length-prefixed records and the index file with its header, layout table, special character
// table, five key level tables and chunk-list area. The bytes are described in doc/FORMATS.md,
// section "The legacy format".
#pragma once

#include <cstddef>
#include <cstdint>

// Index file header (64 bytes): format byte 2, word count (u32 at 2), layout id (6), level table
// entry width 2 (7), key level count 5 (8), chunk-list entry width 3 (9), the largest chunk count
// of a slot as count / 4 + 1 (11), the special character table's offset or 0 (u32 at 12), the
// direction (16 bytes from 16, zero-terminated), the chunk-list area's offset (u32 at 32), the
// layout table's offset (u32 at 36) and the five level tables' offsets (u32 each from 40).
inline constexpr uint8_t LegacyFormat = 2;
inline constexpr size_t LegacyWordCountOffset = 2;
inline constexpr size_t LegacyLayoutIdOffset = 6;
inline constexpr size_t LevelEntryWidthOffset = 7;
inline constexpr size_t LevelCountOffset = 8;
inline constexpr size_t ListEntryWidthOffset = 9;
inline constexpr size_t LegacyReservedByteOffset = 10;  // 0
inline constexpr size_t ChunksByteOffset = 11;
inline constexpr size_t SpecialTableOffsetField = 12;
inline constexpr size_t DirectionOffset = 16;
inline constexpr size_t DirectionFieldSize = 16;
inline constexpr size_t MaxDirectionLength = DirectionFieldSize - 1;  // a terminating zero stays
inline constexpr size_t AreaOffsetField = 32;
inline constexpr size_t LayoutOffsetField = 36;
inline constexpr size_t LevelOffsetsField = 40;
inline constexpr size_t LegacyReservedWordOffset = 60;  // four bytes, 0

// Then the layout table (256 bytes), the special character table (u16 code point of special
// code 128 + k, 2 bytes each, none when there are none) and the five level tables.
inline constexpr size_t LegacyLayoutTableOffset = 64;
inline constexpr size_t LegacyLayoutTableSize = 256;
inline constexpr size_t SpecialEntryWidth = 2;
inline constexpr size_t LegacySpecialTableOffset = 320;
inline constexpr int MaxLegacySpecials = 64;
inline constexpr uint8_t FirstLegacySpecialCode = 128;

// Key levels 1 to 5: level L has 8^L slots, one per prefix of L keys, numbered by the keys (each
// less 2) read as base-8 digits, first key most significant. A level table entry (u16) is the
// entry number of the slot's chunk list in the chunk-list area, 0 for none.
inline constexpr int KeyLevelCount = 5;
inline constexpr size_t LevelEntryWidth = 2;
inline constexpr uint32_t MaxEntryNumber = 65535;

inline constexpr uint32_t level_slot_count(int level) { return 1u << (3 * level); }

// Slot at `level` of the first `level` keys (2 to 9 each).
inline uint32_t level_slot_number(const uint16_t* keys, int level) {
  uint32_t slot = 0;
  for (int i = 0; i < level; ++i) slot = slot * 8 + (keys[i] - 2u);
  return slot;
}

// The keys of slot `slot` at `level`, written to `keys`.
inline void level_slot_keys(int level, uint32_t slot, uint16_t* keys) {
  for (int i = level - 1; i >= 0; --i) {
    keys[i] = static_cast<uint16_t>(slot % 8 + 2);
    slot /= 8;
  }
}

// Bytes of the five level tables, and so the size of an index file without its special
// character table and chunk-list area.
inline constexpr size_t LevelTablesSize = [] {
  size_t entries = 0;
  for (int level = 1; level <= KeyLevelCount; ++level) entries += level_slot_count(level);
  return entries * LevelEntryWidth;
}();
inline constexpr size_t LegacyIndexFixedSize = LegacySpecialTableOffset + LevelTablesSize;
static_assert(LegacyIndexFixedSize == 75216);

// Offset of the level table of `level` in an index file with `special_count` special characters.
inline constexpr size_t level_table_offset(int level, int special_count) {
  size_t offset = LegacySpecialTableOffset + 2 * static_cast<size_t>(special_count);
  for (int l = 1; l < level; ++l) offset += level_slot_count(l) * LevelEntryWidth;
  return offset;
}

// Chunk-list area: entry 0 is empty; a chunk list is a run of 3-byte entries, each the record
// offset of a chunk's first word (24 bits, least significant byte first), the last one with
// its top bit set.
inline constexpr size_t ChunkListEntryWidth = 3;
inline constexpr uint32_t ChunkListEndBit = 0x800000;
inline constexpr uint32_t MaxRecordOffset = ChunkListEndBit - 1;
// The largest chunk count of one slot the header's byte 11 can carry (count / 4 + 1).
inline constexpr int32_t MaxChunksOnIndex = 1019;
inline constexpr int32_t ChunksPerByteStep = 4;

// Byte 11 of the index file for a largest chunk count of `chunks`, and the lowest count it stands for.
inline uint32_t chunks_byte(uint32_t chunks) { return chunks / ChunksPerByteStep + 1; }
inline uint32_t fewest_chunks_of_byte(uint32_t byte) { return byte > 0 ? (byte - 1) * ChunksPerByteStep : 0; }

// Dictionary file: records back to back, the help record first. A record is its length (u16,
// its own four header bytes included), the name's length, the split offset, the name and the
// text. The help record's name is "Help" and nine blanks.
inline constexpr size_t RecordHeaderSize = 4;
inline constexpr size_t RecordNameLengthOffset = 2;
inline constexpr size_t RecordSplitOffsetOffset = 3;
inline constexpr size_t MaxNameLength = 255;
inline constexpr size_t MaxSplitOffset = 255;
inline constexpr char HelpRecordName[] = "Help         ";
inline constexpr size_t HelpRecordNameLength = sizeof HelpRecordName - 1;
