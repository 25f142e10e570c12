// Key index: the 73 key slots of every index (its 2-, 3- and 4-key prefixes), the chunks they are
// cut into, and the word container headers that carry them.
#include "convert/key_index.h"

#include <cstring>

#include "common/chunk_format.h"
#include "common/little_endian.h"
#include "common/message.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"

namespace convert {

KeyIndex g_key_index;

KeySlot& key_slot(int index, int slot) { return g_key_index.slots[index * SlotsPerIndex + slot]; }

// Slot of the prefix of `nkeys` keys (2, 3 or 4).
static int slot_number(const KeySequence& keys, int nkeys) {
  if (nkeys < 2 || nkeys > LongestSlotPrefix) fatal("fatal: internal error (unexpected nkeys in addidx)\n");
  return key_slot_number(keys.keys, nkeys);
}

bool addidx(int index, const KeySequence& keys, int key_count, int nkeys, int32_t record_offset,
            TranslationRef relative_ref, int32_t ordinal) {
  KeySlot& slot = key_slot(index, slot_number(keys, nkeys));
  bool new_chunk =
      enter_chunk_slot(slot.chunk, g_stats.chunks, ordinal, static_cast<uint32_t>(key_count), nkeys, keys.keys);
  if (new_chunk) {
    slot.chunk_entries.push_back({static_cast<uint32_t>(record_offset), relative_ref.offset, relative_ref.container});
  }
  if (g_stats.chunks.max_chunks_on_index > MaxChunksOnSlot && !g_settings.planning)
    fatal("fatal: number of chunks on key exceeds 255\n");
  return new_chunk;
}

// The packed ChunkEntry; a field too large for its bits is an internal error.
static uint32_t checked_chunk_entry(const ChunkEntry& entry) {
  if (entry.record_offset > ChunkEntryFieldMax || entry.translation_offset > ChunkEntryFieldMax ||
      entry.container_delta > MaxContainerDelta) {
    fatal("fatal: internal error (cannot pack index value)\n");
  }
  return pack_chunk_entry(entry);
}

int32_t container_header_size(int index) {
  int32_t chunks = 0;
  for (int s = 0; s < SlotsPerIndex; ++s) chunks += key_slot(index, s).chunk.chunk_count;
  return static_cast<int32_t>(FirstChunkEntryOffset + ChunkEntrySize * static_cast<size_t>(chunks));
}

static void assemble_container_header(int index) {
  int32_t header_size = container_header_size(index);
  WordContainer& container = g_word_containers[index];
  if (container.fill + header_size > MaxContainerSize) {
    fatal("fatal: word container for index %i%i exceeds maximum container size\n", index_first_key(index),
          index_second_key(index));
  }
  uint8_t* bytes = container.bytes.data();
  std::memmove(bytes + header_size, bytes, static_cast<size_t>(container.fill));
  container.fill += header_size;
  if (container.fill > g_stats.max_word_container_size) g_stats.max_word_container_size = container.fill;

  put_le16(bytes + BaseContainerOffset, g_translations.base_containers[index]);
  size_t position = FirstChunkEntryOffset;
  for (int s = 0; s < SlotsPerIndex; ++s) {
    put_le16(bytes + SlotOffsetTableOffset + 2 * s, static_cast<uint32_t>(position));
    for (ChunkEntry entry : key_slot(index, s).chunk_entries) {
      entry.record_offset += static_cast<uint32_t>(header_size);
      put_le32(bytes + position, checked_chunk_entry(entry));
      position += ChunkEntrySize;
    }
  }
  put_le16(bytes + EndOfEntriesOffset, static_cast<uint32_t>(position));
}

void assemble_container_headers() {
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_word_indexes[index].empty()) assemble_container_header(index);
  }
}

}  // namespace convert
