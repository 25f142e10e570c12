// Test-only reader of word containers and translation containers, the way the phone application
// reads them: header, slot offsets, ChunkEntries, word records and the translations they point to.
// Structural faults are reported as test failures.
#include "tests/convert/word_container_reader.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// These give the header layout: the base container at byte 0, the start of slot s at 2 + 2 * s for
// slots 0 to 72, and the end-of-entries field at 2 + 2 * 73 = 148, so ChunkEntries begin at 150.
constexpr int Slots = 73;
constexpr int FirstEntryOffset = 150;
constexpr int EndOfEntriesOffset = 148;
// This limits both a word container's size and how far a translation may run within its
// translation container.
constexpr int MaxContainerSize = 16356;

// Values are read little-endian through at(), so a field past the end throws instead of reading
// beyond the bytes; 34 12 reads as 0x1234.
int le16(const Bytes& bytes, size_t at) { return bytes.at(at) | (bytes.at(at + 1) << 8); }

uint32_t le32(const Bytes& bytes, size_t at) {
  return static_cast<uint32_t>(le16(bytes, at)) | (static_cast<uint32_t>(le16(bytes, at + 2)) << 16);
}

}  // namespace

// The fields come from bits 0-13, 14-27 and 28-31, in that order: (1 << 28) | (100 << 14) | 150
// gives 150, 100, 1. Fourteen bits reach 16383, enough for any offset below MaxContainerSize.
ChunkEntryFields unpack_entry_fields(uint32_t entry) {
  return {static_cast<int>(entry & 0x3FFF), static_cast<int>((entry >> 14) & 0x3FFF),
          static_cast<int>(entry >> 28)};
}

WordContainerView read_word_container(const Bytes& container) {
  WordContainerView view;
  EXPECT_LE(container.size(), static_cast<size_t>(MaxContainerSize));
  view.base_container = le16(container, 0);
  // The end-of-entries field marks where the ChunkEntries stop, which is also where the word
  // records start.
  view.header_size = le16(container, EndOfEntriesOffset);
  EXPECT_EQ(le16(container, 2), FirstEntryOffset) << "slot 0 starts the ChunkEntries";
  view.slot_entries.resize(Slots);
  for (int s = 0; s < Slots; ++s) {
    int begin = le16(container, 2 + 2 * s);
    int end = le16(container, 2 + 2 * (s + 1));  // slot 72 ends at the end-of-entries field
    // Each slot must be a non-decreasing range made of whole 4-byte entries.
    EXPECT_TRUE(begin <= end && (end - begin) % 4 == 0) << "slot " << s;
    for (int p = begin; p < end; p += 4) view.slot_entries[s].push_back(le32(container, static_cast<size_t>(p)));
  }

  std::string previous;
  size_t at = static_cast<size_t>(view.header_size);
  while (at < container.size() && container[at] != 0) {
    RecordView record;
    record.offset = static_cast<int>(at);
    uint8_t header = container[at];
    int length = header & 0x1F;
    int field = header >> 5;
    // The low 5 bits give the length and the high 3 bits a prefix field, which counts double above
    // 8 bytes: header 0x6C gives length 12, field 3, prefix 6.
    record.prefix = length <= 8 ? field : 2 * field;
    size_t p = at + 1;
    uint8_t first = container.at(p++);
    // A first byte below 0xC0 is the length itself; otherwise a second byte follows, so C5 02
    // gives 5 + 64 * 2 = 133.
    record.translation_length = first >= 0xC0 ? (first & 0x3F) + 64 * container.at(p++) : first;
    EXPECT_LE(static_cast<size_t>(record.prefix), previous.size()) << "record at " << at;
    EXPECT_LE(record.prefix, length) << "record at " << at;
    size_t suffix = static_cast<size_t>(length - record.prefix);
    EXPECT_LE(p + suffix, container.size());
    if (p + suffix > container.size()) break;
    record.stored_text =
        previous.substr(0, static_cast<size_t>(record.prefix)) +
        std::string(container.begin() + static_cast<long>(p), container.begin() + static_cast<long>(p + suffix));
    record.bytes.assign(container.begin() + static_cast<long>(at),
                        container.begin() + static_cast<long>(p + suffix));
    previous = record.stored_text;
    at = p + suffix;
    view.records.push_back(record);
  }
  // This holds only when the loop ended on a zero header byte with one more zero after it and
  // nothing beyond; an early break stops elsewhere and fails here.
  EXPECT_EQ(at + 2, container.size()) << "two zero bytes end the record area and the container";
  if (at + 2 == container.size()) {
    EXPECT_EQ(container[at + 1], 0);
  }
  return view;
}

std::vector<std::string> read_translations(const WordContainerView& view,
                                           const std::vector<Bytes>& translation_chunks) {
  std::vector<std::string> translations;
  if (view.records.empty() || view.slot_entries[0].empty()) {
    ADD_FAILURE() << "no records or no slot-0 chunk";
    return translations;
  }
  // Slot 0's first ChunkEntry anchors the walk: it must point at the first record with delta 0,
  // and its translation offset is where this index's translations begin in the base container.
  ChunkEntryFields first = unpack_entry_fields(view.slot_entries[0][0]);
  EXPECT_EQ(first.record_offset, view.records[0].offset);
  EXPECT_EQ(first.container_delta, 0);
  int container = view.base_container;
  int offset = first.translation_offset;
  std::map<int, std::pair<int, int>> translation_at_record;  // record offset -> (delta, offset)
  std::map<int, int> prefix_at_record;
  for (const RecordView& record : view.records) {
    // A translation that would pass MaxContainerSize moves whole to offset 0 of the next
    // container; at offset 16000, a 400-byte translation goes to the next container at 0.
    if (offset + record.translation_length > MaxContainerSize) {
      container += 1;
      offset = 0;
    }
    EXPECT_LT(static_cast<size_t>(container), translation_chunks.size());
    if (static_cast<size_t>(container) >= translation_chunks.size()) break;
    const Bytes& chunk = translation_chunks[static_cast<size_t>(container)];
    EXPECT_LE(static_cast<size_t>(offset + record.translation_length), chunk.size());
    if (static_cast<size_t>(offset + record.translation_length) > chunk.size()) break;
    translations.emplace_back(chunk.begin() + offset, chunk.begin() + offset + record.translation_length);
    translation_at_record[record.offset] = {container - view.base_container, offset};
    prefix_at_record[record.offset] = record.prefix;
    offset += record.translation_length;
  }
  // Every ChunkEntry of every slot must point at the start of a record that has no prefix, and
  // must carry the delta and offset this walk gave that record.
  for (int s = 0; s < Slots; ++s) {
    for (uint32_t entry : view.slot_entries[s]) {
      ChunkEntryFields fields = unpack_entry_fields(entry);
      auto found = translation_at_record.find(fields.record_offset);
      EXPECT_NE(found, translation_at_record.end()) << "slot " << s << " points between records";
      if (found == translation_at_record.end()) continue;
      EXPECT_EQ(prefix_at_record[fields.record_offset], 0) << "a chunk's first record decodes alone";
      EXPECT_EQ(found->second, std::make_pair(fields.container_delta, fields.translation_offset)) << "slot " << s;
    }
  }
  return translations;
}

std::string expand_substitutions(const std::string& stored, const Bytes& substitutions) {
  std::string word;
  for (char c : stored) {
    auto code = static_cast<uint8_t>(c);
    // Codes 127 to 191 select 3-byte entries of `substitutions`, so code 127 takes bytes 0-2 and
    // code 128 bytes 3-5; an entry ends at its first zero byte.
    size_t entry = static_cast<size_t>(code - 127) * 3;
    if (code >= 127 && code <= 191 && entry + 3 <= substitutions.size()) {
      for (size_t i = entry; i < entry + 3 && substitutions[i] != 0; ++i)
        word += static_cast<char>(substitutions[i]);
    } else {
      // Other bytes, and codes whose entry lies past the end of `substitutions`, are kept as they
      // are.
      word += c;
    }
  }
  return word;
}
