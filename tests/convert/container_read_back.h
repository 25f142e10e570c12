// Test support: word containers read back through dicview's reader (dicview::g_chunks), record by
// record with the translation of each, and every ChunkEntry checked against the record it names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_format.h"

using Bytes = std::vector<uint8_t>;

struct ReadRecord {
  size_t offset = 0;  // of its header byte, from the start of the container
  Bytes bytes;        // the whole record as stored
  int prefix = 0;     // bytes taken from the previous record's stored text
  std::string text;   // the word, substitution codes expanded
  std::string translation;
  TranslationRef position;  // of its translation: container number and offset
};

struct ReadContainer {
  uint32_t base_container = 0;
  size_t header_size = 0;
  std::vector<std::vector<ChunkEntry>> slot_entries;  // SlotsPerIndex slots, entries in stored order
  std::vector<ReadRecord> records;
};

// Reads word container `index` of the directory that dicview's reader holds: header, every word
// record with its translation in reading order, and the terminator. Reports as test failures a
// container over MaxContainerSize, key slot 0 not starting the ChunkEntries, a record area not
// ended by two zero bytes at the end of the container, a ChunkEntry that does not name a record
// decoding alone and that record's translation, and anything the reader stops at.
ReadContainer read_container(int index);

// The translations of `container`'s records, in record order.
std::vector<std::string> translations_of(const ReadContainer& container);
