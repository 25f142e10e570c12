// Reader of a convert output directory: the index chunk, the help chunk, the word containers with
// their key slots and chunk entries, the word records and the translation containers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "common/layouts.h"
#include "dicview/file_bytes.h"
#include "dicview/text_mapping.h"

namespace dicview {

// A stored text of a word record expands to at most three times its bytes.
inline constexpr int MaxExpandedLength = 3 * MaxWordLength;

struct SubstitutionEntry {
  uint8_t bytes[SubstitutionEntrySize];
  int length;  // 2 or 3
};

// The fields of the index chunk.
struct IndexHeader {
  uint8_t format = 0;
  uint8_t reserved = 0;  // byte 1, 0
  uint32_t words = 0;
  uint8_t layout_id = 0;
  uint8_t index_keys = 0;  // keys that select a word container, 2
  uint8_t slot_keys = 0;   // keys of the longest prefix with a key slot, 4
  uint8_t max_chunks_on_index = 0;
  uint32_t max_word_container_size = 0;
  uint32_t max_translation_container_size = 0;
  uint32_t reserved_14 = 0;  // bytes 14 and 15, 0
  uint8_t description_length = 0;
  std::string description;                     // the stored bytes, undecoded
  LayoutTable keys{};                          // key of every internal code
  uint16_t display[DisplayTableEntries] = {};  // code point shown by special code c
  int substitution_count = 0;
  SubstitutionEntry substitutions[MaxSubstitutions] = {};
};

// Everything of one output directory, read in full.
struct ChunkDirectory {
  std::string directory;
  FileBytes index_chunk;
  IndexHeader header;
  FileBytes help_chunk;
  bool has_container[IndexCount] = {};
  FileBytes containers[IndexCount];
  std::vector<FileBytes> translations;  // translation container k, chunk 66 + k
  TextMapping text{};
};

extern ChunkDirectory g_chunks;

// Path of chunk `number` in `directory`.
std::string chunk_path(const std::string& directory, int number);

// Reads every chunk file of `directory` and the fields of its index chunk. A missing or unusable
// index chunk or help chunk ends the run; the word containers and translation containers are
// taken as they are, to be checked as they are read.
void load_chunk_directory(const std::string& directory);

// Key slot of a prefix of 2, 3 or 4 keys (the first two being the container's); a key that is
// not 2 to 9 ends the run.
int key_slot(const uint16_t* keys, int prefix_keys);

uint32_t base_container(int index);
// True when `keys` begin with the two keys of container `index`, as the keys of its words must.
bool begins_with_index_keys(const KeySequence& keys, int index);
// The header size, which is where the word records begin (u16 at 148).
size_t header_size(int index);
// The chunk entries of one key slot: from `begin` up to `end`, 4 bytes each.
struct SlotEntries {
  size_t begin;
  size_t end;
};
// The entries of `slot`; entries that do not lie within the chunk entry table end the run.
SlotEntries slot_entries(int index, int slot);
ChunkEntry chunk_entry_at(int index, size_t entry_offset);
// Where the translation of the record that `entry` of container `index` names begins.
TranslationRef entry_translation(int index, const ChunkEntry& entry);
inline bool same_place(TranslationRef a, TranslationRef b) {
  return a.container == b.container && a.offset == b.offset;
}

// One word record as stored: its stored text is the prefix taken from the record before it and
// its suffix, substitution codes not yet expanded.
struct WordRecord {
  size_t offset = 0;              // of its header byte
  size_t end = 0;                 // just past its suffix
  int stored_length = 0;          // L
  int prefix = 0;                 // P
  int translation_length = 0;     // T
  bool long_length_form = false;  // T stored in two bytes
  uint8_t stored[MaxWordLength] = {};
};

// A word record decoded for reading: the word's text with its substitution codes expanded, and its keys.
struct DecodedWord {
  WordRecord record;
  uint8_t text[MaxExpandedLength + 1] = {};  // NUL-terminated
  int length = 0;
  KeySequence keys{};
};

// Walk over consecutive word records of one container, with the translation of each.
struct RecordWalk {
  int index = 0;
  size_t offset = 0;          // of the next record
  bool has_previous = false;  // false at a chunk start: the next record must not share a prefix
  WordRecord previous;
  TranslationRef translation;  // where the next translation begins (at_entry) or would follow
  bool at_entry = false;       // the position is that of a chunk entry, taken as it is
};

// Starts a walk at the record and translation that a chunk entry names.
RecordWalk start_chunk_walk(int index, const ChunkEntry& entry);

// Starts a walk at the first record of a container, with the translation that the first chunk
// entry of key slot 0 names (the container's first word begins that chunk).
RecordWalk start_container_walk(int index);

// Decodes the record at `offset` of container `index` after `previous` (nullptr at a chunk start).
// Returns false at the terminator. A record that cannot be decoded ends the run.
bool decode_word_record(int index, size_t offset, const WordRecord* previous, WordRecord& record);

// Expands the substitution codes of a stored text and gives the word its keys.
void expand_word(const WordRecord& record, DecodedWord& word);

// Position of a translation of `length` bytes that follows the one ending at `position`: the same
// container, or offset 0 of the next when it would take the container past MaxContainerSize bytes.
TranslationRef next_translation_position(TranslationRef position, int length);

// The bytes of the translation of `length` bytes at `position`; a translation that does not lie
// within its container file ends the run.
const uint8_t* translation_bytes(TranslationRef position, int length);

// Reads the next word of the walk with its translation; returns false at the terminator.
bool walk_next(RecordWalk& walk, DecodedWord& word, const uint8_t*& translation);

// Where the reading of a chunk stopped.
struct ChunkEnd {
  size_t offset;  // of the first record not read (or of the terminator)
  bool by_keys;   // that record's word does not begin with the slot's prefix
};

using WordVisitor = std::function<void(const DecodedWord& word, const uint8_t* translation)>;

// One chunk of a key slot as it is read: the entry that names its start and the offset where the
// next chunk start of the slot lies (SIZE_MAX for the last).
struct SlotChunk {
  ChunkEntry entry;
  size_t stop;
};

// The chunks of `slot`: each distinct record offset of its chunk entries once, in storage order,
// with the first entry that names it. Each chunk stops at the next chunk start of the slot, so
// that no record is read twice for one slot, however the entries are ordered.
std::vector<SlotChunk> slot_chunks(int index, int slot);

// Reads the words of the chunk that `entry` begins, as the phone does: up to the first word whose
// keys do not begin with the `prefix_keys` keys of `prefix`, the first record at or past `stop`
// (the slot's next chunk start) or the terminator, whichever comes first.
ChunkEnd read_chunk(int index, const ChunkEntry& entry, size_t stop, const uint16_t* prefix, int prefix_keys,
                    const WordVisitor& visit);

}  // namespace dicview
