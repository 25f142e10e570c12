// Test support: word containers read back through dicview's reader (dicview::g_chunks), record by
// record with the translation of each, and every ChunkEntry checked against the record it names.
#include "tests/convert/container_read_back.h"

#include <gtest/gtest.h>

#include <map>

#include "common/message.h"
#include "dicview/chunk_reader.h"

using namespace dicview;

// Walks the records with start_container_walk and walk_next, and copies each record's stored
// bytes, prefix, decoded text and translation into read.records in reading order. It then checks
// that two zero bytes close the container.
static void read_records(int index, ReadContainer& read) {
  // A reference into g_chunks, so it is only valid while the loaded directory stays as it is
  // during the walk.
  const Bytes& bytes = g_chunks.containers[index].bytes;
  RecordWalk walk = start_container_walk(index);
  DecodedWord word;
  const uint8_t* translation = nullptr;
  while (walk_next(walk, word, translation)) {
    ReadRecord record;
    record.offset = word.record.offset;
    // The copy spans [offset, end) of the container, so it holds the header byte and everything
    // stored after it.
    record.bytes.assign(bytes.begin() + static_cast<long>(word.record.offset),
                        bytes.begin() + static_cast<long>(word.record.end));
    record.prefix = word.record.prefix;
    record.text.assign(reinterpret_cast<const char*>(word.text), static_cast<size_t>(word.length));
    record.translation.assign(reinterpret_cast<const char*>(translation),
                              static_cast<size_t>(word.record.translation_length));
    // The walk stands just past this translation.
    record.position = {walk.translation.container,
                       walk.translation.offset - static_cast<uint32_t>(word.record.translation_length)};
    read.records.push_back(record);
  }
  // When the walk stops, walk.offset should point at the first of the two closing bytes. For a
  // 200-byte container that is offset 198.
  EXPECT_EQ(walk.offset + 2, bytes.size()) << "two zero bytes end the record area and the container";
  // The guard keeps bytes[walk.offset + 1] in range when the size check above has already failed.
  if (walk.offset + 2 == bytes.size()) {
    EXPECT_EQ(bytes[walk.offset + 1], 0);
  }
}

// Each ChunkEntry must land exactly on a record's start, and that record must have prefix 0. The
// entry's container (base_container plus container_delta) and translation_offset must also match
// where that record's translation was read. For example, base 3 and delta 1 must name container 4.
static void check_chunk_entries(const ReadContainer& read) {
  std::map<size_t, const ReadRecord*> record_at;
  for (const ReadRecord& record : read.records) record_at[record.offset] = &record;
  for (int slot = 0; slot < SlotsPerIndex; ++slot) {
    for (const ChunkEntry& entry : read.slot_entries[static_cast<size_t>(slot)]) {
      auto found = record_at.find(entry.record_offset);
      EXPECT_NE(found, record_at.end()) << "slot " << slot << " points between records";
      // With no record at the offset, the remaining checks would dereference end(), so they are
      // skipped.
      if (found == record_at.end()) continue;
      const ReadRecord& record = *found->second;
      EXPECT_EQ(record.prefix, 0) << "slot " << slot << ": a chunk's first record decodes alone";
      EXPECT_EQ(read.base_container + entry.container_delta, record.position.container) << "slot " << slot;
      EXPECT_EQ(entry.translation_offset, record.position.offset) << "slot " << slot;
    }
  }
}

ReadContainer read_container(int index) {
  ReadContainer read;
  EXPECT_LE(g_chunks.containers[index].bytes.size(), static_cast<size_t>(MaxContainerSize));
  // The slots are sized before the try so that check_chunk_entries can index every slot even when
  // the reader throws early.
  read.slot_entries.resize(SlotsPerIndex);
  try {
    read.base_container = base_container(index);
    read.header_size = header_size(index);
    for (int slot = 0; slot < SlotsPerIndex; ++slot) {
      SlotEntries entries = slot_entries(index, slot);
      if (slot == 0) {
        EXPECT_EQ(entries.begin, FirstChunkEntryOffset) << "slot 0 starts the ChunkEntries";
      }
      // For example, begin 150, end 162 and an entry size of 4 read entries at 150, 154 and 158.
      for (size_t at = entries.begin; at < entries.end; at += ChunkEntrySize) {
        read.slot_entries[static_cast<size_t>(slot)].push_back(chunk_entry_at(index, at));
      }
    }
    read_records(index, read);
  } catch (const FatalError&) {
    ADD_FAILURE() << "dicview's reader stopped at word container " << index << " (its message is above)";
  }
  check_chunk_entries(read);
  return read;
}

std::vector<std::string> translations_of(const ReadContainer& container) {
  std::vector<std::string> translations;
  for (const ReadRecord& record : container.records) translations.push_back(record.translation);
  return translations;
}
