// Key index: the 73 key slots of every index (its 2-, 3- and 4-key prefixes), the chunks they are
// cut into, and the word container headers that carry them.
#include "convert/key_index.h"

#include <cstring>

#include "common/chunk_format.h"
#include "common/little_endian.h"
#include "common/message.h"
#include "convert/limits.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"

namespace convert {

// Slots are stored flat, index by index: slot 5 of index 2 is element 2 * SlotsPerIndex + 5.
KeySlot& key_slot(int index, int slot) { return g_run.key_index.slots[index * SlotsPerIndex + slot]; }

// Each chunk of each slot gets one ChunkEntry in the container header, so this sum sets how large
// that header is.
int32_t container_chunk_count(int index) {
  int32_t chunks = 0;
  for (int s = 0; s < SlotsPerIndex; ++s) chunks += key_slot(index, s).chunk.chunk_count;
  return chunks;
}

// Slot of the prefix of `nkeys` keys (2, 3 or 4).
static int slot_number(const KeySequence& keys, int nkeys) {
  // Any other prefix length stops the run before a slot number is computed from it.
  if (nkeys < 2 || nkeys > LongestSlotPrefix) fatal("fatal: internal error (unexpected nkeys in addidx)\n");
  return key_slot_number(keys.keys, nkeys);
}

bool addidx(int index, const KeySequence& keys, int key_count, int nkeys, int32_t record_offset,
            TranslationRef relative_ref, int32_t ordinal, int64_t line) {
  KeySlot& slot = key_slot(index, slot_number(keys, nkeys));
  // A false result means the word continues the slot's current chunk, and nothing more is recorded
  // for it.
  bool new_chunk =
      enter_chunk_slot(slot.chunk, g_run.stats.chunks, ordinal, static_cast<uint32_t>(key_count), nkeys, keys.keys);
  if (!new_chunk) return false;
  // The offset is still relative to the record area. The header size is only known once every
  // chunk is counted, so assemble_container_header adds it later.
  slot.chunk_entries.push_back({static_cast<uint32_t>(record_offset), relative_ref.offset, relative_ref.container});
  // The breach is noted after the entry is kept, so a planning run still counts this chunk.
  if (slot.chunk.chunk_count > MaxChunksOnSlot) {
    note_breach(g_run.breaches, Limit::key_slot_chunks, key_prefix(keys.keys, nkeys), slot.chunk.chunk_count,
                MaxChunksOnSlot, line);
  }
  return true;
}

// The packed ChunkEntry; a field too large for its bits is an internal error.
static uint32_t checked_chunk_entry(const ChunkEntry& entry) {
  // Checking every field first keeps pack_chunk_entry from ever receiving a value wider than its
  // bits.
  if (entry.record_offset > ChunkEntryFieldMax || entry.translation_offset > ChunkEntryFieldMax ||
      entry.container_delta > MaxContainerDelta) {
    fatal("fatal: internal error (cannot pack index value)\n");
  }
  return pack_chunk_entry(entry);
}

int32_t container_header_size(int index) {
  return static_cast<int32_t>(word_container_header_size(static_cast<size_t>(container_chunk_count(index))));
}

static void assemble_container_header(int index, int32_t header_size) {
  WordContainer& container = g_run.word_containers[index];
  uint8_t* bytes = container.bytes.data();
  // The regions overlap: the record area moves up by header_size to free the front for the header,
  // which memcpy could not do.
  std::memmove(bytes + header_size, bytes, static_cast<size_t>(container.fill));
  container.fill += header_size;
  int32_t& largest = g_run.stats.max_word_container_size;
  if (container.fill > largest) largest = container.fill;

  put_le16(bytes + BaseContainerOffset, g_run.translations.base_containers[index]);
  // Each slot's offset points to its first ChunkEntry. A slot without chunks gets the same offset
  // as the next slot. With 2 entries in slot 0, slot 1 starts at FirstChunkEntryOffset + 2 *
  // ChunkEntrySize.
  size_t position = FirstChunkEntryOffset;
  for (int s = 0; s < SlotsPerIndex; ++s) {
    put_le16(bytes + SlotOffsetTableOffset + 2 * s, static_cast<uint32_t>(position));
    // `entry` is a copy, so the slot keeps its area-relative offsets.
    for (ChunkEntry entry : key_slot(index, s).chunk_entries) {
      entry.record_offset += static_cast<uint32_t>(header_size);
      put_le32(bytes + position, checked_chunk_entry(entry));
      position += ChunkEntrySize;
    }
  }
  // This end offset bounds the entries of the last slot.
  put_le16(bytes + EndOfEntriesOffset, static_cast<uint32_t>(position));
}

void assemble_container_headers() {
  for (int index = 0; index < IndexCount; ++index) {
    const WordIndex& words = g_run.word_indexes[index];
    if (words.empty()) continue;
    WordContainer& container = g_run.word_containers[index];
    int32_t header_size = container_header_size(index);
    // The size is stored even when it is over the limit, so measure_index reports it.
    container.finished_size = container.fill + header_size;
    bool over = container.finished_size > MaxContainerSize;
    // One breach is noted per word of the index, each carrying that word's own dictionary line.
    for (size_t k = 0; over && k < words.size(); ++k) {
      note_breach(g_run.breaches, Limit::word_container_size, index_keys(index), container.finished_size,
                  MaxContainerSize, words[k].line);
    }
    // A planning run goes on: a header whose ChunkEntries cannot be packed (records past 14 bits
    // of offset, translations past the 16th container) stays unassembled.
    if (over || translation_containers_spanned(index) > MaxContainerDelta + 1) continue;
    assemble_container_header(index, header_size);
  }
}

}  // namespace convert
