// Facts of the chunk-file format that convert writes and dicview reads: chunk numbers, container
// sizes, the word container header with its 73 key slots and ChunkEntries, word records,
// TranslationRefs and the index chunk. The bytes are described in doc/FORMATS.md, section
// "The chunk-file format".
#pragma once

#include <cstddef>
#include <cstdint>

// Chunk files: word containers 0 to 63 (one per index), the index chunk, the help chunk, then
// translation container k as chunk 66 + k.
inline constexpr int IndexCount = 64;
inline constexpr int IndexChunkNumber = 64;
inline constexpr int HelpChunkNumber = 65;
inline constexpr int FirstTranslationChunkNumber = 66;

// Largest container the phone reads as one chunk, in bytes, for translation containers and word
// containers alike; a container is built in a buffer of ContainerBufferSize bytes.
inline constexpr int32_t MaxContainerSize = 16356;
inline constexpr int32_t ContainerBufferSize = 16372;

// Translation containers a run may fill (chunks 66 to 565), and how many one index may span
// counted from its base container (a container delta of 0 to 15).
inline constexpr size_t MaxTranslationContainers = 500;
inline constexpr uint32_t MaxContainerDelta = 15;
// Container numbers are 16 bits in a TranslationRef.
inline constexpr uint32_t ContainerNumberLimit = 65536;

// Translations lie back to back in record order; one that would take its container past
// MaxContainerSize bytes begins at offset 0 of the next container instead.
inline bool translation_fits_container(int64_t fill, int64_t length) { return fill + length <= MaxContainerSize; }

// Where a translation lies: its translation container and the byte offset in it. Stored as one
// 32-bit value, container number in the high 16 bits and offset in the low 16 bits; relative to
// an index's base container, `container` is the container delta.
struct TranslationRef {
  uint32_t container = 0;
  uint32_t offset = 0;
};

// Word container header: the base container number (u16 at 0), the offsets of the 73 key slots'
// ChunkEntries (u16 each from 2), the end of the ChunkEntry table (u16 at 148), then the
// ChunkEntries from 150, 4 bytes each, slot after slot; the word records follow.
inline constexpr size_t BaseContainerOffset = 0;
inline constexpr size_t SlotOffsetTableOffset = 2;
inline constexpr size_t EndOfEntriesOffset = 148;
inline constexpr size_t FirstChunkEntryOffset = 150;
inline constexpr size_t ChunkEntrySize = 4;

// The header of a word container whose key slots hold `chunks` ChunkEntries in all, in bytes.
inline size_t word_container_header_size(size_t chunks) { return FirstChunkEntryOffset + ChunkEntrySize * chunks; }

// Key slots of an index: slot 0 for its two keys, slots 1 to 8 for a third key (k3 - 1) and
// slots 9 to 72 for a third and fourth key (9 + (k3 - 2) * 8 + (k4 - 2)).
inline constexpr int SlotsPerIndex = 73;
inline constexpr int LongestSlotPrefix = 4;  // keys of the longest prefix with a key slot
inline constexpr int ContainerKeyCount = 2;  // keys that select a word container
// The index chunk stores the largest chunk count of a key slot in one byte.
inline constexpr int MaxChunksOnSlot = 255;

// Slot of the first `prefix_keys` keys (2, 3 or 4; keys 2 to 9) of `keys`.
inline int key_slot_number(const uint16_t* keys, int prefix_keys) {
  if (prefix_keys <= 2) return 0;
  if (prefix_keys == 3) return keys[2] - 1;
  return 9 + (keys[2] - 2) * 8 + (keys[3] - 2);
}

// The keys a slot stands for after the index's two: writes them to `keys` (at most two) and
// returns the prefix length, 2, 3 or 4.
inline int key_slot_prefix(int slot, uint16_t* keys) {
  if (slot == 0) return 2;
  if (slot < 9) {
    keys[0] = static_cast<uint16_t>(slot + 1);
    return 3;
  }
  keys[0] = static_cast<uint16_t>((slot - 9) / 8 + 2);
  keys[1] = static_cast<uint16_t>((slot - 9) % 8 + 2);
  return 4;
}

// A ChunkEntry: where a chunk of a key slot begins. Packed into 32 bits: record offset (from the
// start of the container) in bits 0 to 13, translation offset in bits 14 to 27, container delta
// in bits 28 to 31.
struct ChunkEntry {
  uint32_t record_offset = 0;
  uint32_t translation_offset = 0;
  uint32_t container_delta = 0;
};
inline constexpr uint32_t ChunkEntryFieldMax = 0x3FFF;  // record and translation offsets take 14 bits

inline uint32_t pack_chunk_entry(const ChunkEntry& entry) {
  return entry.record_offset | (entry.translation_offset << 14) | (entry.container_delta << 28);
}

inline ChunkEntry unpack_chunk_entry(uint32_t value) {
  return {value & ChunkEntryFieldMax, (value >> 14) & ChunkEntryFieldMax, value >> 28};
}

// Word records: a header byte (stored length in bits 0 to 4; shared prefix in bits 5 to 7, in
// bytes for texts of up to 8 bytes and in pairs of bytes above), the translation length in one
// byte up to 191 or in two (0xC0 | low 6 bits, then the rest), and the stored text's suffix.
// Zero bytes, RecordAreaEndSize of them, end the record area.
inline constexpr int MaxWordLength = 31;
inline constexpr int ShortTextLength = 8;
inline constexpr int MaxShortPrefix = 7;
inline constexpr int MaxLongPrefix = 14;
inline constexpr int32_t MaxOneByteTranslationLength = 191;
inline constexpr uint8_t TwoByteLengthMark = 0xC0;
inline constexpr int32_t MaxTranslationLength = 16320;
inline constexpr int MaxWordRecordSize = 1 + 2 + MaxWordLength;
inline constexpr int RecordAreaEndSize = 2;
inline constexpr int RecordLengthBits = 5;      // bits of the stored length in the header byte
inline constexpr int TwoByteLengthLowBits = 6;  // bits of the translation length in the first of two bytes

// The bytes a record takes for a translation of `length` bytes.
inline int translation_length_size(int32_t length) { return length <= MaxOneByteTranslationLength ? 1 : 2; }

// The header byte of a record whose stored text has `stored_length` bytes and takes `prefix`
// bytes from the record before it (an even number for texts over ShortTextLength bytes).
inline uint8_t pack_record_header(int stored_length, int prefix) {
  int field = stored_length <= ShortTextLength ? prefix : prefix / 2;
  return static_cast<uint8_t>(field << RecordLengthBits | stored_length);
}

struct RecordHeader {
  int stored_length;
  int prefix;  // in bytes
};

inline RecordHeader unpack_record_header(uint8_t header) {
  int stored_length = header & ((1 << RecordLengthBits) - 1);
  int field = header >> RecordLengthBits;
  return {stored_length, stored_length <= ShortTextLength ? field : 2 * field};
}

// Stores the translation length of a record at `bytes`: one byte, or two past
// MaxOneByteTranslationLength. Returns the bytes stored.
inline int pack_translation_length(int32_t length, uint8_t* bytes) {
  if (translation_length_size(length) == 1) {
    bytes[0] = static_cast<uint8_t>(length);
    return 1;
  }
  bytes[0] = static_cast<uint8_t>(TwoByteLengthMark | (length & ((1 << TwoByteLengthLowBits) - 1)));
  bytes[1] = static_cast<uint8_t>(length >> TwoByteLengthLowBits);
  return 2;
}

// Whether a translation length that begins with the byte `first` takes two bytes.
inline bool two_byte_translation_length(uint8_t first) { return first >= TwoByteLengthMark; }

// The translation length stored in the two bytes `first` and `second`.
inline int32_t unpack_translation_length(uint8_t first, uint8_t second) {
  return (first & ((1 << TwoByteLengthLowBits) - 1)) | second << TwoByteLengthLowBits;
}

// Index chunk: format byte, word count (u32 at 2), layout id, the two key counts, the largest
// chunk count of a key slot, the largest word and translation container sizes (u16 at 10 and
// 12), the description (length at 16, up to 15 bytes from 17), the key of every internal code
// from 32, the code points of special codes 0 to 31 (u16 each) from 288, then the
// SubstitutionTable from 352, 3 bytes an entry (a 2-byte entry ends in 0).
inline constexpr uint8_t DictionaryFormat = 0x21;
inline constexpr size_t WordCountOffset = 2;
inline constexpr size_t LayoutIdOffset = 6;
inline constexpr size_t ContainerKeysOffset = 7;
inline constexpr size_t SlotKeysOffset = 8;
inline constexpr size_t MaxChunksOffset = 9;
inline constexpr size_t MaxWordContainerOffset = 10;
inline constexpr size_t MaxTranslationContainerOffset = 12;
inline constexpr size_t IndexChunkReservedOffset = 14;  // two bytes, 0
inline constexpr size_t DescriptionOffset = 16;
inline constexpr size_t MaxDescriptionLength = 15;
inline constexpr size_t KeyTableOffset = 32;
inline constexpr size_t KeyTableSize = 256;  // one key per internal code
inline constexpr size_t DisplayTableOffset = 288;
inline constexpr int DisplayTableEntries = 32;
inline constexpr size_t SubstitutionTableOffset = 352;  // also the size of the fixed part
inline constexpr size_t SubstitutionEntrySize = 3;
inline constexpr int MaxSubstitutions = 65;
inline constexpr int FirstSubstitutionCode = 127;  // entry i is substitution code 127 + i

// Special codes 1 to 31 in UTF-8 mode.
inline constexpr uint8_t FirstSpecialCode = 1;
inline constexpr int MaxSpecialCodes = 31;

// Help chunk: the help text, less than 32768 bytes.
inline constexpr size_t MaxHelpChunkSize = 32767;
