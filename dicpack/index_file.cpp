// The index file: header, layout table, special character table, the five key-level tables and
// the chunk-list area they point into.
#include "dicpack/index_file.h"

#include <cstring>

#include "common/legacy_format.h"
#include "common/limit_breach.h"
#include "common/little_endian.h"
#include "dicpack/key_levels.h"
#include "dicpack/limits.h"
#include "dicpack/loading.h"
#include "dicpack/output_files.h"
#include "dicpack/run_state.h"

namespace dicpack {

// Notes every key prefix whose chunk list is longer than the header's byte 11 can tell.
static void note_crowded_prefixes() {
  // When even the largest chunk count fits the header's byte, no slot can exceed MaxChunksOnIndex,
  // so the per-slot scan is skipped.
  if (g_run.stats.chunks.max_chunks_on_index <= MaxChunksOnIndex) return;
  for (int level = 1; level <= KeyLevelCount; ++level) {
    const std::vector<LevelSlot>& slots = g_run.key_levels.levels[level - 1];
    for (uint32_t slot = 0; slot < slots.size(); ++slot) {
      auto chunks = static_cast<int64_t>(slots[slot].chunk_list.size());
      if (chunks <= MaxChunksOnIndex) continue;
      uint16_t keys[KeyLevelCount];
      // The slot number alone names the prefix, so its keys are rebuilt from it to report which
      // key prefix is crowded.
      level_slot_keys(level, slot, keys);
      note_breach(g_run.breaches, Limit::key_prefix_chunks, key_prefix(keys, level), chunks, MaxChunksOnIndex, 0);
    }
  }
}

void build_chunk_list_area() {
  note_crowded_prefixes();
  std::vector<uint8_t>& area = g_run.chunk_list_area.bytes;
  // The area starts with one zeroed entry, entry 0, so a slot without chunks can keep its default
  // entry number 0 and no real list ever starts there.
  area.assign(ChunkListEntryWidth, 0);
  for (std::vector<LevelSlot>& level : g_run.key_levels.levels) {
    for (LevelSlot& slot : level) {
      if (slot.chunk_list.empty()) continue;
      // A list's entry number is the index of its first 3-byte entry: after entry 0 and a 2-chunk
      // list the area holds 9 bytes, so the next list starts at entry 3.
      size_t entry_number = area.size() / ChunkListEntryWidth;
      if (entry_number > MaxEntryNumber) {
        note_breach(g_run.breaches, Limit::chunk_list_entries, {}, static_cast<int64_t>(entry_number), MaxEntryNumber,
                    0);
      }
      slot.entry_number = static_cast<uint32_t>(entry_number);
      for (size_t i = 0; i < slot.chunk_list.size(); ++i) {
        // Lists lie back to back with no length field; only ChunkListEndBit on the last entry
        // tells a reader where a list stops.
        bool last = i + 1 == slot.chunk_list.size();
        uint8_t entry[ChunkListEntryWidth];
        put_le24(entry, slot.chunk_list[i] | (last ? ChunkListEndBit : 0));
        area.insert(area.end(), entry, entry + ChunkListEntryWidth);
      }
    }
  }
}

// Fills the fixed header fields; `file` must already be zeroed and at least as long as the header.
static void fill_header(uint8_t* file, int special_count, size_t area_offset) {
  file[0] = LegacyFormat;
  put_le32(file + LegacyWordCountOffset, static_cast<uint32_t>(g_run.entries.size()));
  file[LegacyLayoutIdOffset] = g_run.settings.layout_id;
  file[LevelEntryWidthOffset] = LevelEntryWidth;
  file[LevelCountOffset] = KeyLevelCount;
  file[ListEntryWidthOffset] = ChunkListEntryWidth;
  file[ChunksByteOffset] =
      static_cast<uint8_t>(chunks_byte(static_cast<uint32_t>(g_run.stats.chunks.max_chunks_on_index)));
  // An offset of 0 tells the reader that there is no special character table.
  put_le32(file + SpecialTableOffsetField, special_count > 0 ? LegacySpecialTableOffset : 0);
  const std::string& direction = g_run.settings.direction;  // at most 15 bytes, checked at the start
  std::memcpy(file + DirectionOffset, direction.data(), direction.size());
  put_le32(file + AreaOffsetField, static_cast<uint32_t>(area_offset));
  put_le32(file + LayoutOffsetField, LegacyLayoutTableOffset);
  for (int level = 1; level <= KeyLevelCount; ++level) {
    put_le32(file + LevelOffsetsField + 4 * (level - 1),
             static_cast<uint32_t>(level_table_offset(level, special_count)));
  }
}

void write_index_file() {
  const SpecialCharacters& specials = g_run.specials;
  const std::vector<uint8_t>& area = g_run.chunk_list_area.bytes;
  // The level tables follow the special character table, so where they start depends on how many
  // special characters there are; the chunk-list area follows all five level tables.
  size_t level_tables_offset = level_table_offset(1, specials.count);
  size_t area_offset = level_tables_offset + LevelTablesSize;
  // Zero-filled, so any byte that no step writes stays 0.
  std::vector<uint8_t> file(area_offset + area.size(), 0);

  fill_header(file.data(), specials.count, area_offset);
  // One layout byte for each of the 256 byte codes.
  for (size_t code = 0; code < 256; ++code) file[LegacyLayoutTableOffset + code] = g_run.settings.layout[code];
  for (int k = 0; k < specials.count; ++k) {
    put_le16(file.data() + LegacySpecialTableOffset + 2 * k, specials.display[k]);
  }
  // The level entries are written in level order and then slot-number order, so a slot's position
  // follows from its level and slot number alone.
  uint8_t* level_entry = file.data() + level_tables_offset;
  for (const std::vector<LevelSlot>& level : g_run.key_levels.levels) {
    for (const LevelSlot& slot : level) {
      put_le16(level_entry, slot.entry_number);
      level_entry += LevelEntryWidth;
    }
  }
  std::memcpy(file.data() + area_offset, area.data(), area.size());

  // write_output_file also closes the index file and leaves its descriptor at -1.
  write_output_file("Writing index file... ", g_run.output_files.index_fd, file.data(), file.size());
}

}  // namespace dicpack
