// Test-only reader of word containers and translation containers, the way the phone application
// reads them: header, slot offsets, ChunkEntries, word records and the translations they point to.
// Structural faults are reported as test failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct ChunkEntryFields {
  int record_offset;       // from the start of the container
  int translation_offset;  // within its translation container
  int container_delta;     // from the base container
};

ChunkEntryFields unpack_entry_fields(uint32_t entry);

struct RecordView {
  int offset;               // from the start of the container
  Bytes bytes;              // the whole record as stored
  int prefix;               // bytes taken from the previous record's stored text
  std::string stored_text;  // prefix and suffix joined, substitution codes not expanded
  int32_t translation_length;
};

struct WordContainerView {
  int base_container = 0;
  int header_size = 0;
  std::vector<std::vector<uint32_t>> slot_entries;  // 73 slots, ChunkEntries in stored order
  std::vector<RecordView> records;
};

// Decodes a whole word container (header, records, terminator); `container` must end right after
// the terminator.
WordContainerView read_word_container(const Bytes& container);

// The translation of every record of `view`, in record order, found the way a reader finds them:
// the first at the slot-0 ChunkEntry of the first record, each later one directly after the one
// before unless it would pass the maximum container size. Checks that every ChunkEntry points to
// a record that decodes alone and to that record's translation.
std::vector<std::string> read_translations(const WordContainerView& view,
                                           const std::vector<Bytes>& translation_chunks);

// Expands the substitution codes (127 + i) of `stored` with the entries of `substitutions`, the
// 3-byte entries of an index chunk's SubstitutionTable (a 2-byte entry ends in a zero byte).
std::string expand_substitutions(const std::string& stored, const Bytes& substitutions);
