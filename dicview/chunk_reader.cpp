// Reader of a convert output directory: the index chunk, the help chunk, the word containers with
// their key slots and chunk entries, the word records and the translation containers.
#include "dicview/chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "common/message.h"
#include "dicview/key_prefix.h"

namespace dicview {

// Holds the directory loaded last. load_chunk_directory replaces all of it, and the readers below
// take their files from it.
ChunkDirectory g_chunks;

std::string chunk_path(const std::string& directory, int number) {
  std::string path = directory;
  // Adds a slash only when it is missing, so "out" and "out/" both give "out/7" for chunk 7.
  if (path.empty() || path.back() != '/') path += '/';
  return path + std::to_string(number);
}

static void read_index_header(const FileBytes& file, IndexHeader& header) {
  const char* path = file.path.c_str();
  size_t size = file.bytes.size();
  // The index chunk is its fixed part followed by whole substitution entries. For example, a size
  // of SubstitutionTableOffset + 2 * SubstitutionEntrySize gives 2 entries.
  if (size < SubstitutionTableOffset) {
    fatal("%s: index chunk of %zu bytes is shorter than its fixed part of %zu bytes\n", path, size,
          SubstitutionTableOffset);
  }
  if ((size - SubstitutionTableOffset) % SubstitutionEntrySize != 0) {
    fatal("%s: index chunk of %zu bytes does not end on a whole substitution entry (%zu + %zu per entry)\n", path, size,
          SubstitutionTableOffset, SubstitutionEntrySize);
  }
  size_t entries = (size - SubstitutionTableOffset) / SubstitutionEntrySize;
  if (entries > MaxSubstitutions) {
    fatal("%s: index chunk holds %zu substitution entries, more than %i\n", path, entries, MaxSubstitutions);
  }
  header.format = byte_at(file, 0, "format byte");
  if (header.format != DictionaryFormat) {
    fatal("%s: format byte is 0x%02X, not 0x%02X: not the index chunk of a dictionary in format %02X\n", path,
          header.format, DictionaryFormat, DictionaryFormat);
  }
  header.reserved = byte_at(file, 1, "byte 1");
  header.words = le32_at(file, WordCountOffset, "word count");
  header.layout_id = byte_at(file, LayoutIdOffset, "layout id");
  header.index_keys = byte_at(file, ContainerKeysOffset, "keys per word container");
  header.slot_keys = byte_at(file, SlotKeysOffset, "keys of the longest key slot prefix");
  header.max_chunks_on_index = byte_at(file, MaxChunksOffset, "max chunks on index");
  header.max_word_container_size = le16_at(file, MaxWordContainerOffset, "max word container size");
  header.max_translation_container_size =
      le16_at(file, MaxTranslationContainerOffset, "max translation container size");
  header.reserved_14 = le16_at(file, IndexChunkReservedOffset, "bytes 14 and 15");
  header.description_length = byte_at(file, DescriptionOffset, "description length");
  // At most MaxDescriptionLength bytes are read, even when the length byte claims more.
  size_t stored = std::min<size_t>(header.description_length, MaxDescriptionLength);
  const uint8_t* description = bytes_at(file, DescriptionOffset + 1, stored, "description");
  header.description.assign(description, description + stored);
  std::memcpy(header.keys.data(), bytes_at(file, KeyTableOffset, KeyTableSize, "key table"), KeyTableSize);
  for (int c = 0; c < DisplayTableEntries; ++c) {
    header.display[c] = static_cast<uint16_t>(le16_at(file, DisplayTableOffset + 2 * c, "display table"));
  }
  header.substitution_count = static_cast<int>(entries);
  for (size_t i = 0; i < entries; ++i) {
    SubstitutionEntry& entry = header.substitutions[i];
    std::memcpy(entry.bytes,
                bytes_at(file, SubstitutionTableOffset + SubstitutionEntrySize * i, SubstitutionEntrySize,
                         "substitution entry"),
                SubstitutionEntrySize);
    entry.length = entry.bytes[2] != 0 ? 3 : 2;  // a 2-byte entry ends in a zero byte
  }
}

void load_chunk_directory(const std::string& directory) {
  // Cleared first, so nothing from a directory loaded before is left behind.
  g_chunks = {};
  g_chunks.directory = directory;
  if (!is_directory(directory)) fatal("%s: not a directory\n", directory.c_str());
  std::string index_path = chunk_path(directory, IndexChunkNumber);
  if (!is_regular_file(index_path)) {
    fatal("%s: no index chunk (file %i): not the output of a completed convert run\n", directory.c_str(),
          IndexChunkNumber);
  }
  g_chunks.index_chunk = load_file(index_path);
  read_index_header(g_chunks.index_chunk, g_chunks.header);
  std::string help_path = chunk_path(directory, HelpChunkNumber);
  if (!is_regular_file(help_path)) fatal("%s: no help chunk (file %i)\n", directory.c_str(), HelpChunkNumber);
  g_chunks.help_chunk = load_file(help_path);
  // Word containers are optional for each index number. has_container records which ones exist,
  // and container() reports a missing one only when it is asked for.
  for (int n = 0; n < IndexCount; ++n) {
    std::string path = chunk_path(directory, n);
    g_chunks.has_container[n] = is_regular_file(path);
    if (g_chunks.has_container[n]) g_chunks.containers[n] = load_file(path);
  }
  // Translation containers are numbered one after another from FirstTranslationChunkNumber. The
  // first missing file ends the list, so no container after a gap is loaded.
  for (uint32_t k = 0; k < ContainerNumberLimit; ++k) {
    std::string path = chunk_path(directory, FirstTranslationChunkNumber + static_cast<int>(k));
    if (!is_regular_file(path)) break;
    g_chunks.translations.push_back(load_file(path));
  }
  // The text mapping is built from the display table, so the index header must be read before this
  // step.
  g_chunks.text = chunk_text_mapping(g_chunks.header.display);
}

int key_slot(const uint16_t* keys, int prefix_keys) {
  // Only the keys from position 2 on are checked to lie between 2 and 9. The first two keys are
  // not examined here.
  for (int i = 2; i < prefix_keys; ++i) {
    if (keys[i] < 2 || keys[i] > 9) fatal("%s: key %u is not a key from 2 to 9\n", g_chunks.directory.c_str(), keys[i]);
  }
  return key_slot_number(keys, prefix_keys);
}

static const FileBytes& container(int index) {
  if (!g_chunks.has_container[index]) {
    fatal("%s: word container %i does not exist\n", g_chunks.directory.c_str(), index);
  }
  return g_chunks.containers[index];
}

uint32_t base_container(int index) { return le16_at(container(index), BaseContainerOffset, "base container number"); }

bool begins_with_index_keys(const KeySequence& keys, int index) {
  return keys.count >= ContainerKeyCount && keys.keys[0] == index_first_key(index) &&
         keys.keys[1] == index_second_key(index);
}

size_t header_size(int index) {
  const FileBytes& file = container(index);
  // This u16 is where the chunk entry table ends. start_container_walk also takes it as the offset
  // of the first word record.
  size_t size = le16_at(file, EndOfEntriesOffset, "end of the chunk entry table");
  if (size < FirstChunkEntryOffset || (size - FirstChunkEntryOffset) % ChunkEntrySize != 0 ||
      size > file.bytes.size()) {
    fatal(
        "%s: the chunk entry table ends at %zu (u16 at %zu), which is not %zu + %zu per entry within the file (%zu "
        "bytes)\n",
        file.path.c_str(), size, EndOfEntriesOffset, FirstChunkEntryOffset, ChunkEntrySize, file.bytes.size());
  }
  return size;
}

SlotEntries slot_entries(int index, int slot) {
  const FileBytes& file = container(index);
  size_t end_of_table = header_size(index);
  SlotEntries entries;
  // A slot's entries run from its own offset to the next slot's offset. The last slot runs to the
  // end of the table, and an empty slot has begin equal to end.
  entries.begin = le16_at(file, SlotOffsetTableOffset + 2 * slot, "key slot offset");
  entries.end = slot + 1 < SlotsPerIndex ? le16_at(file, SlotOffsetTableOffset + 2 * (slot + 1), "key slot offset")
                                         : end_of_table;
  // Both bounds must fall on whole entries within the table; otherwise the key slot offsets are
  // treated as damaged.
  if (entries.begin < FirstChunkEntryOffset || entries.end < entries.begin || entries.end > end_of_table ||
      (entries.begin - FirstChunkEntryOffset) % ChunkEntrySize != 0 ||
      (entries.end - FirstChunkEntryOffset) % ChunkEntrySize != 0) {
    fatal(
        "%s: key slot %i: its chunk entries (offsets %zu to %zu) do not lie within the chunk entry table "
        "(%zu to %zu)\n",
        file.path.c_str(), slot, entries.begin, entries.end, FirstChunkEntryOffset, end_of_table);
  }
  return entries;
}

ChunkEntry chunk_entry_at(int index, size_t entry_offset) {
  return unpack_chunk_entry(le32_at(container(index), entry_offset, "chunk entry"));
}

TranslationRef entry_translation(int index, const ChunkEntry& entry) {
  // The translation container number is the container's base number plus the entry's delta.
  return {base_container(index) + entry.container_delta, entry.translation_offset};
}

bool decode_word_record(int index, size_t offset, const WordRecord* previous, WordRecord& record) {
  const FileBytes& file = container(index);
  const char* path = file.path.c_str();
  uint8_t header = byte_at(file, offset, "word record");
  // A zero header byte marks the end of the records, which is not a fault.
  if (header == 0) return false;
  record = {};
  record.offset = offset;
  RecordHeader fields = unpack_record_header(header);
  record.stored_length = fields.stored_length;
  record.prefix = fields.prefix;
  if (record.stored_length == 0) {
    fatal("%s: word record at offset %zu: header byte 0x%02X gives a stored text of 0 bytes\n", path, offset, header);
  }
  if (record.prefix > record.stored_length) {
    fatal("%s: word record at offset %zu takes a prefix of %i bytes, more than its stored text of %i bytes\n", path,
          offset, record.prefix, record.stored_length);
  }
  // The first record of a chunk has no record before it, so it must store its whole text.
  if (record.prefix > 0 && previous == nullptr) {
    fatal("%s: word record at offset %zu begins a chunk but takes %i bytes from the record before it\n", path, offset,
          record.prefix);
  }
  if (previous != nullptr && record.prefix > previous->stored_length) {
    fatal("%s: word record at offset %zu takes a prefix of %i bytes, but the record before it has only %i\n", path,
          offset, record.prefix, previous->stored_length);
  }
  size_t position = offset + 1;  // past the header byte
  uint8_t first = byte_at(file, position++, "translation length");
  // The translation length takes one byte, or a second byte when two_byte_translation_length says
  // so for the first.
  record.long_length_form = two_byte_translation_length(first);
  record.translation_length = record.long_length_form
                                  ? unpack_translation_length(first, byte_at(file, position++, "translation length"))
                                  : first;
  if (record.translation_length == 0) {
    fatal("%s: word record at offset %zu has a translation of 0 bytes\n", path, offset);
  }
  int suffix_length = record.stored_length - record.prefix;
  const uint8_t* suffix = bytes_at(file, position, static_cast<size_t>(suffix_length), "word record suffix");
  // Front coding: the first `prefix` bytes come from the previous record's stored text, followed
  // by the suffix. For example, previous "abcd" with prefix 2 and suffix "xy" gives "abxy", with a
  // stored length of 4.
  if (record.prefix > 0) std::memcpy(record.stored, previous->stored, static_cast<size_t>(record.prefix));
  std::memcpy(record.stored + record.prefix, suffix, static_cast<size_t>(suffix_length));
  // record.end is where the next record begins, and walk_next moves there.
  record.end = position + static_cast<size_t>(suffix_length);
  return true;
}

void expand_word(const WordRecord& record, DecodedWord& word) {
  const IndexHeader& header = g_chunks.header;
  word.record = record;
  word.length = 0;
  for (int i = 0; i < record.stored_length; ++i) {
    // Stored bytes from FirstSubstitutionCode up to substitution_count codes above it expand to
    // their 2 or 3 bytes. Every other byte is copied as it is.
    int code = record.stored[i] - FirstSubstitutionCode;
    if (code >= 0 && code < header.substitution_count) {
      const SubstitutionEntry& entry = header.substitutions[code];
      for (int j = 0; j < entry.length; ++j) word.text[word.length++] = entry.bytes[j];
    } else {
      word.text[word.length++] = record.stored[i];
    }
  }
  word.text[word.length] = 0;
  make_key_sequence(word.text, header.keys, word.keys);
}

TranslationRef next_translation_position(TranslationRef position, int length) {
  // A translation that does not fit in the rest of the current container starts at offset 0 of the
  // next one.
  if (!translation_fits_container(position.offset, length)) {
    return {position.container + 1, 0};
  }
  return position;
}

const uint8_t* translation_bytes(TranslationRef position, int length) {
  if (position.container >= g_chunks.translations.size()) {
    fatal("%s: translation container %u (chunk %u) does not exist\n", g_chunks.directory.c_str(), position.container,
          position.container + FirstTranslationChunkNumber);
  }
  return bytes_at(g_chunks.translations[position.container], position.offset, static_cast<size_t>(length),
                  "translation");
}

RecordWalk start_chunk_walk(int index, const ChunkEntry& entry) {
  RecordWalk walk;
  walk.index = index;
  walk.offset = entry.record_offset;
  walk.translation = entry_translation(index, entry);
  // at_entry makes the first record take the entry's translation position as given, instead of
  // applying the fit rule.
  walk.at_entry = true;
  return walk;
}

RecordWalk start_container_walk(int index) {
  // The container walk takes its first translation position from slot 0's first entry. A container
  // with no entry in slot 0 cannot be walked, so that is fatal.
  SlotEntries first_slot = slot_entries(index, 0);
  if (first_slot.begin == first_slot.end) {
    fatal("%s: key slot 0 has no chunk entry, so the container's words cannot be read\n",
          container(index).path.c_str());
  }
  RecordWalk walk = start_chunk_walk(index, chunk_entry_at(index, first_slot.begin));
  // The walk then starts at the first record after the chunk entry table, not at the record the
  // entry names.
  walk.offset = header_size(index);
  return walk;
}

bool walk_next(RecordWalk& walk, DecodedWord& word, const uint8_t*& translation) {
  WordRecord record;
  if (!decode_word_record(walk.index, walk.offset, walk.has_previous ? &walk.previous : nullptr, record)) return false;
  expand_word(record, word);
  // After the first record, each translation follows the previous one and moves to the next
  // container when it does not fit.
  TranslationRef position =
      walk.at_entry ? walk.translation : next_translation_position(walk.translation, record.translation_length);
  translation = translation_bytes(position, record.translation_length);
  walk.translation = {position.container, position.offset + static_cast<uint32_t>(record.translation_length)};
  walk.at_entry = false;
  walk.has_previous = true;
  // The previous record is kept so the next record can take its prefix from it.
  walk.previous = record;
  walk.offset = record.end;
  return true;
}

std::vector<SlotChunk> slot_chunks(int index, int slot) {
  SlotEntries entries = slot_entries(index, slot);
  std::vector<SlotChunk> chunks;
  for (size_t at = entries.begin; at < entries.end; at += ChunkEntrySize) {
    chunks.push_back({chunk_entry_at(index, at), SIZE_MAX});
  }
  // Sorted by record offset. std::unique then keeps one chunk per record, the first in table
  // order, because the sort is stable.
  std::stable_sort(chunks.begin(), chunks.end(), [](const SlotChunk& a, const SlotChunk& b) {
    return a.entry.record_offset < b.entry.record_offset;
  });
  chunks.erase(std::unique(chunks.begin(), chunks.end(),
                           [](const SlotChunk& a, const SlotChunk& b) {
                             return a.entry.record_offset == b.entry.record_offset;
                           }),
               chunks.end());
  // Each chunk stops where the next one begins. The last keeps SIZE_MAX, so it is read until the
  // records end or stop matching.
  for (size_t i = 0; i + 1 < chunks.size(); ++i) chunks[i].stop = chunks[i + 1].entry.record_offset;
  return chunks;
}

ChunkEnd read_chunk(int index, const ChunkEntry& entry, size_t stop, const uint16_t* prefix, int prefix_keys,
                    const WordVisitor& visit) {
  RecordWalk walk = start_chunk_walk(index, entry);
  for (;;) {
    size_t offset = walk.offset;
    // Reaching stop or the end of the records ends the chunk with the flag false. A word whose
    // keys do not begin with the prefix ends it with the flag true, at that word's offset, and
    // that word is not visited.
    if (offset >= stop) return {offset, false};
    DecodedWord word;
    const uint8_t* translation = nullptr;
    if (!walk_next(walk, word, translation)) return {offset, false};
    if (!keys_begin_with(word.keys, prefix, prefix_keys)) return {offset, true};
    visit(word, translation);
  }
}

}  // namespace dicview
