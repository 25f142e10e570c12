// The index file: header, layout table, special character table, the five key-level tables and
// the chunk-list area they point into.
#include "dicpack/index_file.h"

#include <cstring>

#include "dicpack/key_levels.h"
#include "common/little_endian.h"
#include "dicpack/loading.h"
#include "common/message.h"
#include "dicpack/output_files.h"
#include "dicpack/run_state.h"

namespace dicpack {

static constexpr int32_t MaxChunksOnIndex = 1019;  // the header stores it as chunks / 4 + 1 in one byte
static constexpr uint32_t MaxEntryNumber = 65535;  // level-table entries are 16 bits
static constexpr size_t EntryWidth = 3;
static constexpr uint8_t LastEntryBit = 0x80;      // in the third byte of a list's last entry

// Fixed parts of the file: the 64-byte header, the layout table of 256 bytes, then (after the
// special character table) the five level tables of 8, 64, 512, 4096 and 32768 entries of 2 bytes.
static constexpr size_t LayoutTableOffset = 64;
static constexpr size_t SpecialTableOffset = 320;
static constexpr size_t LevelEntryWidth = 2;
static constexpr size_t LevelTablesSize = (8 + 64 + 512 + 4096 + 32768) * LevelEntryWidth;

ChunkListArea g_chunk_list_area;

void build_chunk_list_area() {
  if (g_dicpack_stats.chunks.max_chunks_on_index > MaxChunksOnIndex) fatal("fatal: too many chunks on one key\n");
  std::vector<uint8_t>& area = g_chunk_list_area.bytes;
  area.assign(EntryWidth, 0);
  for (std::vector<LevelSlot>& level : g_key_levels.levels) {
    for (LevelSlot& slot : level) {
      if (slot.chunk_list.empty()) continue;
      size_t entry_number = area.size() / EntryWidth;
      if (entry_number > MaxEntryNumber) fatal("fatal: index needs more than 65535 chunk-list entries\n");
      slot.entry_number = static_cast<uint32_t>(entry_number);
      for (uint32_t record_offset : slot.chunk_list) {
        uint8_t entry[EntryWidth] = {static_cast<uint8_t>(record_offset), static_cast<uint8_t>(record_offset >> 8),
                                     static_cast<uint8_t>(record_offset >> 16)};
        area.insert(area.end(), entry, entry + EntryWidth);
      }
      area.back() |= LastEntryBit;
    }
  }
}

static void fill_header(uint8_t* file, size_t special_table_size, size_t level_tables_offset) {
  file[0] = 2;
  file[1] = 0;
  put_le32(file + 2, static_cast<uint32_t>(g_legacy_entries.size()));
  file[6] = g_dicpack_settings.layout_id;
  file[7] = LevelEntryWidth;
  file[8] = KeyLevelCount;
  file[9] = EntryWidth;
  file[11] = static_cast<uint8_t>(g_dicpack_stats.chunks.max_chunks_on_index / 4 + 1);
  put_le32(file + 12, special_table_size > 0 ? SpecialTableOffset : 0);
  const std::string& direction = g_dicpack_settings.direction;  // at most 15 bytes, checked at the start
  std::memcpy(file + 16, direction.data(), direction.size());
  put_le32(file + 32, static_cast<uint32_t>(level_tables_offset + LevelTablesSize));
  put_le32(file + 36, LayoutTableOffset);
  size_t level_offset = level_tables_offset;
  for (int level = 0; level < KeyLevelCount; ++level) {
    put_le32(file + 40 + 4 * level, static_cast<uint32_t>(level_offset));
    level_offset += g_key_levels.levels[level].size() * LevelEntryWidth;
  }
}

void write_index_file() {
  const SpecialCharacters& specials = g_dicpack_specials;
  size_t special_table_size = static_cast<size_t>(specials.count) * 2;
  size_t level_tables_offset = SpecialTableOffset + special_table_size;
  size_t area_offset = level_tables_offset + LevelTablesSize;
  std::vector<uint8_t> file(area_offset + g_chunk_list_area.bytes.size(), 0);

  fill_header(file.data(), special_table_size, level_tables_offset);
  for (size_t code = 0; code < 256; ++code) file[LayoutTableOffset + code] = g_dicpack_settings.layout[code];
  for (int k = 0; k < specials.count; ++k) put_le16(file.data() + SpecialTableOffset + 2 * k, specials.display[k]);
  uint8_t* level_entry = file.data() + level_tables_offset;
  for (const std::vector<LevelSlot>& level : g_key_levels.levels) {
    for (const LevelSlot& slot : level) {
      put_le16(level_entry, slot.entry_number);
      level_entry += LevelEntryWidth;
    }
  }
  std::memcpy(file.data() + area_offset, g_chunk_list_area.bytes.data(), g_chunk_list_area.bytes.size());

  write_output_file("Writing index file... ", g_output_files.index_fd, file.data(), file.size());
}

}  // namespace dicpack
