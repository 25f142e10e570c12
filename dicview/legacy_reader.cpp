// Reader of a dicpack dictionary: the dictionary file of length-prefixed records and the index
// file with its header, layout table, special characters, five key level tables and chunk lists.
#include "dicview/legacy_reader.h"

#include <algorithm>
#include <cstring>

#include "common/message.h"
#include "dicview/key_prefix.h"

namespace dicview {

// The one loaded dicpack dictionary, shared by every reader function here; load_legacy_dictionary
// fills it.
LegacyDictionary g_legacy;

static void read_legacy_header(const FileBytes& file, LegacyHeader& header) {
  const char* path = file.path.c_str();
  size_t size = file.bytes.size();
  // The smallest index file holds the fixed header part and one chunk-list entry.
  if (size < LegacyIndexFixedSize + ChunkListEntryWidth) {
    fatal("%s: index file of %zu bytes is shorter than the smallest index file (%zu bytes)\n", path, size,
          LegacyIndexFixedSize + ChunkListEntryWidth);
  }
  // The format byte is checked before any other field is read.
  header.format = byte_at(file, 0, "format byte");
  if (header.format != LegacyFormat) {
    fatal("%s: byte 0 is %u, not %u: not a dicpack index file\n", path, header.format, LegacyFormat);
  }
  header.reserved_1 = byte_at(file, 1, "byte 1");
  header.words = le32_at(file, LegacyWordCountOffset, "word count");
  header.layout_id = byte_at(file, LegacyLayoutIdOffset, "layout id");
  header.level_entry_width = byte_at(file, LevelEntryWidthOffset, "level table entry width");
  header.level_count = byte_at(file, LevelCountOffset, "number of key levels");
  header.list_entry_width = byte_at(file, ListEntryWidthOffset, "chunk-list entry width");
  header.reserved_10 = byte_at(file, LegacyReservedByteOffset, "byte 10");
  header.chunks_byte = byte_at(file, ChunksByteOffset, "max chunks on index");
  header.special_table_offset = le32_at(file, SpecialTableOffsetField, "special character table offset");
  std::memcpy(header.direction_field, bytes_at(file, DirectionOffset, DirectionFieldSize, "direction"),
              DirectionFieldSize);
  // The text of the direction stops at the first zero byte, or takes the whole field when it has
  // none.
  header.direction.assign(reinterpret_cast<const char*>(header.direction_field),
                          strnlen(reinterpret_cast<const char*>(header.direction_field), DirectionFieldSize));
  header.area_offset = le32_at(file, AreaOffsetField, "chunk-list area offset");
  header.layout_offset = le32_at(file, LayoutOffsetField, "layout table offset");
  for (int level = 0; level < KeyLevelCount; ++level) {
    header.level_offsets[level] = le32_at(file, LevelOffsetsField + 4 * level, "key level table offset");
  }
  header.reserved_60 = le32_at(file, LegacyReservedWordOffset, "bytes 60 to 63");

  uint32_t first_level = header.level_offsets[0];
  // The special character table runs from LegacySpecialTableOffset up to the first key level
  // table, so level 1's offset must lie a whole number of entries past it. The first test comes
  // before the subtraction so that it cannot wrap.
  if (first_level < LegacySpecialTableOffset || (first_level - LegacySpecialTableOffset) % SpecialEntryWidth != 0 ||
      first_level > LegacySpecialTableOffset + SpecialEntryWidth * MaxLegacySpecials) {
    fatal("%s: key level 1 table offset %u is not %zu + %zu per special character (at most %i)\n", path, first_level,
          LegacySpecialTableOffset, SpecialEntryWidth, MaxLegacySpecials);
  }
  // With first_level = LegacySpecialTableOffset + 3 * SpecialEntryWidth, there are 3 special
  // characters.
  header.special_count = static_cast<int>((first_level - LegacySpecialTableOffset) / SpecialEntryWidth);
  for (int k = 0; k < header.special_count; ++k) {
    header.specials[k] = static_cast<uint16_t>(
        le16_at(file, LegacySpecialTableOffset + SpecialEntryWidth * k, "special character table"));
  }
  std::memcpy(header.keys.data(), bytes_at(file, header.layout_offset, LegacyLayoutTableSize, "layout table"),
              LegacyLayoutTableSize);
  // The chunk-list area runs from area_offset to the end of the file and must hold one or more
  // whole entries. area_offset > size is tested first so that size - area_offset cannot wrap.
  if (header.area_offset > size || (size - header.area_offset) % ChunkListEntryWidth != 0 ||
      size - header.area_offset < ChunkListEntryWidth) {
    fatal(
        "%s: chunk-list area at offset %u does not hold whole %zu-byte entries up to the end of the file (%zu "
        "bytes)\n",
        path, header.area_offset, ChunkListEntryWidth, size);
  }
  // Entry 0 is never a list start (chunk_list and chunk_list_end refuse it), so lists start at
  // entries 1 to area_entries - 1.
  header.area_entries = (size - header.area_offset) / ChunkListEntryWidth;
}

void load_legacy_dictionary(const std::string& dictionary_path, const std::string& index_path) {
  // Resetting also empties list_ends, which chunk_list_end fills only while it is empty, so no
  // cache from an earlier load survives.
  g_legacy = {};
  g_legacy.dictionary = load_file(dictionary_path);
  g_legacy.index = load_file(index_path);
  read_legacy_header(g_legacy.index, g_legacy.header);
  // The text mapping needs the special characters, so it comes after the header.
  g_legacy.text = legacy_text_mapping(g_legacy.header.specials, g_legacy.header.special_count);
}

LegacyRecord legacy_record_at(size_t offset) {
  const FileBytes& file = g_legacy.dictionary;
  LegacyRecord record;
  record.offset = offset;
  record.length = le16_at(file, offset, "record length");
  record.name_length = byte_at(file, offset + RecordNameLengthOffset, "name length");
  record.split_offset = byte_at(file, offset + RecordSplitOffsetOffset, "split offset");
  // Checked before the reads below, so that text_length cannot wrap below zero.
  if (record.length < RecordHeaderSize + static_cast<size_t>(record.name_length)) {
    fatal("%s: record at offset %zu is %zu bytes long, too short for its %zu header bytes and a name of %i bytes\n",
          file.path.c_str(), offset, record.length, RecordHeaderSize, record.name_length);
  }
  // One bounds check covers the whole record; name and text both point inside it.
  const uint8_t* bytes = bytes_at(file, offset, record.length, "record");
  record.name = bytes + RecordHeaderSize;
  record.text = record.name + record.name_length;
  record.text_length = record.length - RecordHeaderSize - static_cast<size_t>(record.name_length);
  return record;
}

bool has_help_record_name(const LegacyRecord& record) {
  return record.name_length == static_cast<int>(HelpRecordNameLength) &&
         std::memcmp(record.name, HelpRecordName, HelpRecordNameLength) == 0;
}

KeySequence legacy_word_keys(const LegacyRecord& record) {
  KeySequence sequence;
  legacy_key_sequence(record.name, static_cast<size_t>(record.name_length), g_legacy.header.keys, sequence);
  return sequence;
}

uint32_t level_slot_of(const uint16_t* keys, int level) {
  for (int i = 0; i < level; ++i) {
    // Only the first `level` keys are checked, those level_slot_number uses.
    if (keys[i] < 2 || keys[i] > 9)
      fatal("%s: key %u is not a key from 2 to 9\n", g_legacy.index.path.c_str(), keys[i]);
  }
  return level_slot_number(keys, level);
}

uint32_t level_table_entry(int level, uint32_t slot) {
  // level counts from 1; slot picks an entry of LevelEntryWidth bytes in that level's table.
  return le16_at(g_legacy.index, g_legacy.header.level_offsets[level - 1] + LevelEntryWidth * slot,
                 "key level table entry");
}

std::vector<uint32_t> chunk_list(uint32_t entry) {
  const LegacyHeader& header = g_legacy.header;
  const char* path = g_legacy.index.path.c_str();
  if (entry == 0 || entry >= header.area_entries) {
    fatal("%s: chunk list entry number %u lies outside the chunk-list area (entries 1 to %zu)\n", path, entry,
          header.area_entries - 1);
  }
  std::vector<uint32_t> offsets;
  for (uint32_t e = entry; e < header.area_entries; ++e) {
    uint32_t value = le24_at(g_legacy.index, header.area_offset + ChunkListEntryWidth * e, "chunk-list entry");
    // The mask keeps the record offset and drops the flag bits, among them the end bit.
    offsets.push_back(value & MaxRecordOffset);
    // A list runs from `entry` through the first entry with the end bit: entries 5, 6, 7 with the
    // bit on 7 give three offsets.
    if ((value & ChunkListEndBit) != 0) return offsets;
  }
  fatal("%s: chunk list from entry %u runs to the end of the chunk-list area without an end bit\n", path, entry);
}

uint32_t chunk_list_end(uint32_t entry) {
  const LegacyHeader& header = g_legacy.header;
  const char* path = g_legacy.index.path.c_str();
  if (entry == 0 || entry >= header.area_entries) {
    fatal("%s: chunk list entry number %u lies outside the chunk-list area (entries 1 to %zu)\n", path, entry,
          header.area_entries - 1);
  }
  std::vector<uint32_t>& ends = g_legacy.list_ends;
  // On the first call every entry's list end is worked out at once, walking backwards so each
  // entry can take the end of the one after it.
  if (ends.empty()) {
    ends.assign(header.area_entries, 0);
    for (size_t e = header.area_entries - 1; e >= 1; --e) {
      uint32_t value = le24_at(g_legacy.index, header.area_offset + ChunkListEntryWidth * e, "chunk-list entry");
      bool last = (value & ChunkListEndBit) != 0;
      // With 10 entries and end bits on 4 and 9: ends[9] = 9, ends[5..8] = 9, ends[4] = 4,
      // ends[1..3] = 4. An entry with no end bit after it keeps 0.
      ends[e] = last ? static_cast<uint32_t>(e) : e + 1 < header.area_entries ? ends[e + 1] : 0;
    }
  }
  // 0 can mean no end because every real end is entry 1 or later.
  if (ends[entry] == 0) {
    fatal("%s: chunk list from entry %u runs to the end of the chunk-list area without an end bit\n", path, entry);
  }
  return ends[entry];
}

std::vector<ListChunk> list_chunks(const std::vector<uint32_t>& offsets) {
  std::vector<uint32_t> starts = offsets;
  // Sorting and dropping duplicates turns the list's offsets into chunk starts in file order:
  // {300, 100, 300} becomes {100, 300}.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<ListChunk> chunks;
  for (size_t i = 0; i < starts.size(); ++i) {
    // Each chunk stops at the next start; the last gets SIZE_MAX and is ended by read_legacy_chunk
    // at the end of the file or at a word outside the prefix.
    chunks.push_back({starts[i], i + 1 < starts.size() ? size_t{starts[i + 1]} : SIZE_MAX});
  }
  return chunks;
}

LegacyChunkEnd read_legacy_chunk(size_t start, size_t stop, const uint16_t* prefix, int level,
                                 const LegacyWordVisitor& visit) {
  size_t offset = start;
  for (;;) {
    // Reaching `stop` or exactly the end of the file returns false: the chunk ended without a word
    // outside the prefix.
    if (offset >= stop || offset == g_legacy.dictionary.bytes.size()) return {offset, false};
    LegacyRecord record = legacy_record_at(offset);
    KeySequence keys = legacy_word_keys(record);
    // The first word whose keys do not begin with the prefix ends the chunk; its offset is
    // returned with true.
    if (!keys_begin_with(keys, prefix, level)) return {offset, true};
    visit(record, keys);
    offset += record.length;
  }
}

}  // namespace dicview
