// Key index: the 73 key slots of every index (its 2-, 3- and 4-key prefixes), the chunks they are
// cut into, and the word container headers that carry them.
#include "convert/key_index.h"

#include <cstring>

#include "convert/container_limits.h"
#include "common/little_endian.h"
#include "common/message.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"

namespace convert {

KeyIndex g_key_index;

static constexpr int32_t EndOfEntriesOffset = 148;      // u16 just past the last ChunkEntry
static constexpr uint32_t ChunkEntryFieldMax = 0x3FFF;  // record and translation offsets take 14 bits

KeySlot& key_slot(int index, int slot) { return g_key_index.slots[index * SlotsPerIndex + slot]; }

// Slot of the prefix of `nkeys` keys: 0 for two keys, k3 - 1 for three, 9 + (k3 - 2) * 8 + (k4 - 2)
// for four.
static int slot_number(const KeySequence& keys, int nkeys) {
  switch (nkeys) {
    case 2:
      return 0;
    case 3:
      return keys.keys[2] - 1;
    case 4:
      return 9 + (keys.keys[2] - 2) * 8 + (keys.keys[3] - 2);
    default:
      fatal("fatal: internal error (unexpected nkeys in addidx)\n");
  }
}

bool addidx(int index, const KeySequence& keys, int key_count, int nkeys, int32_t record_offset,
            uint32_t relative_ref, int32_t ordinal) {
  KeySlot& slot = key_slot(index, slot_number(keys, nkeys));
  bool new_chunk =
      enter_chunk_slot(slot.chunk, g_stats.chunks, ordinal, static_cast<uint32_t>(key_count), nkeys, keys.keys);
  if (new_chunk) {
    slot.chunk_offsets.push_back(record_offset);
    slot.chunk_translations.push_back(relative_ref);
  }
  if (g_stats.chunks.max_chunks_on_index > MaxChunksOnSlot) fatal("fatal: number of chunks on key exceeds 255\n");
  return new_chunk;
}

// ChunkEntry: record offset in bits 0..13, translation offset in bits 14..27, container delta in
// bits 28..31.
static uint32_t pack_chunk_entry(int32_t record_offset, uint32_t relative_ref) {
  uint32_t translation_offset = relative_ref & 0xFFFF;
  uint32_t container_delta = relative_ref >> 16;
  if (record_offset > static_cast<int32_t>(ChunkEntryFieldMax) || translation_offset > ChunkEntryFieldMax ||
      container_delta > MaxContainerDelta) {
    fatal("fatal: internal error (cannot pack index value)\n");
  }
  return static_cast<uint32_t>(record_offset) | (translation_offset << 14) | (container_delta << 28);
}

static void assemble_container_header(int index) {
  int32_t chunks = 0;
  for (int s = 0; s < SlotsPerIndex; ++s) chunks += key_slot(index, s).chunk.chunk_count;
  int32_t header_size = FirstChunkEntryOffset + 4 * chunks;

  WordContainer& container = g_word_containers[index];
  if (container.fill + header_size > MaxContainerSize) {
    fatal("fatal: word container for index %i%i exceeds maximum container size\n", index_first_key(index),
          index_second_key(index));
  }
  uint8_t* bytes = container.bytes.data();
  std::memmove(bytes + header_size, bytes, static_cast<size_t>(container.fill));
  container.fill += header_size;
  if (container.fill > g_stats.max_word_container_size) g_stats.max_word_container_size = container.fill;

  put_le16(bytes, g_translations.base_containers[index] >> 16);
  int32_t position = FirstChunkEntryOffset;
  for (int s = 0; s < SlotsPerIndex; ++s) {
    put_le16(bytes + 2 + 2 * s, static_cast<uint32_t>(position));
    const KeySlot& slot = key_slot(index, s);
    for (size_t c = 0; c < slot.chunk_offsets.size(); ++c) {
      put_le32(bytes + position,
               pack_chunk_entry(slot.chunk_offsets[c] + header_size, slot.chunk_translations[c]));
      position += 4;
    }
  }
  put_le16(bytes + EndOfEntriesOffset, static_cast<uint32_t>(position));
}

void print_chunk_statistics() {
  const ChunkStatistics& chunks = g_stats.chunks;
  emit_message("Total %i chunks\n", chunks.total_chunks);
  emit_message("Number of base words = %i\n", g_stats.base_words);
  print_chunk_shape(chunks);
}

void assemble_container_headers() {
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_word_indexes[index].empty()) assemble_container_header(index);
  }
}

}  // namespace convert
