// What info shows of a dictionary, as data: the header fields, the special characters, the help
// text as the phone shows it, the fill of each word container and the chunks of each key level.
#include "dicview/about.h"

#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "dicview/chunk_reader.h"
#include "dicview/legacy_reader.h"

namespace dicview {

// Formats a byte count as info shows sizes, so 379 becomes "379 bytes".
static std::string bytes_value(size_t bytes) { return std::to_string(bytes) + " bytes"; }

// Shared by both readers; a null layout means the id matched no known layout, and the raw id is
// still printed so it can be looked up.
static std::string layout_line(const NamedLayout* layout, uint8_t id) {
  if (layout == nullptr) return "unknown (id " + std::to_string(id) + ")";
  return std::string(layout->code) + " (" + layout->name + "), id " + std::to_string(id);
}

std::string layout_line_chunks() {
  // The convert and dicpack formats each resolve their layout id through their own lookup,
  // chunk_layout or legacy_layout, before the shared formatting.
  return layout_line(chunk_layout(g_chunks.header.layout_id), g_chunks.header.layout_id);
}

std::string layout_line_legacy() {
  return layout_line(legacy_layout(g_legacy.header.layout_id), g_legacy.header.layout_id);
}

std::string description_chunks() {
  const std::string& description = g_chunks.header.description;
  // The string's chars are reinterpreted as unsigned bytes because undecoded_text takes a byte
  // pointer; the length comes from size(), so the whole stored description is passed, including
  // any zero bytes inside it.
  return undecoded_text(reinterpret_cast<const uint8_t*>(description.data()), description.size(), g_chunks.text);
}

std::vector<std::string> substitution_texts() {
  const IndexHeader& header = g_chunks.header;
  std::vector<std::string> texts;
  // Entry i stands for code FirstSubstitutionCode + i; only entry.length of its bytes are
  // converted.
  for (int i = 0; i < header.substitution_count; ++i) {
    const SubstitutionEntry& entry = header.substitutions[i];
    texts.push_back(utf8_text(entry.bytes, static_cast<size_t>(entry.length), g_chunks.text));
  }
  return texts;
}

std::vector<HeaderField> header_fields_chunks() {
  const IndexHeader& header = g_chunks.header;
  // Computed before the list so it can be wrapped in quotes, which keep leading or trailing spaces
  // visible.
  std::string description = description_chunks();
  return {
      {"words", std::to_string(header.words)},
      {"layout", layout_line_chunks()},
      {"description", "\"" + description + "\""},
      {"max word container size", bytes_value(header.max_word_container_size)},
      {"max translation container size", bytes_value(header.max_translation_container_size)},
      {"max chunks on index", std::to_string(header.max_chunks_on_index)},
      {"translation containers", std::to_string(g_chunks.translations.size())},
  };
}

std::vector<HeaderField> header_fields_legacy() {
  const LegacyHeader& header = g_legacy.header;
  // The dicpack header stores the max chunks on index as one byte that covers a range of
  // ChunksPerByteStep values, starting at the low end from fewest_chunks_of_byte; if that low end
  // were 8 and the step 4, the field would read "8 to 11".
  uint32_t low = fewest_chunks_of_byte(header.chunks_byte);
  return {
      {"words", std::to_string(header.words)},
      {"layout", layout_line_legacy()},
      {"direction", "\"" + header.direction + "\""},
      {"max chunks on index", std::to_string(low) + " to " + std::to_string(low + ChunksPerByteStep - 1) +
                                  " (byte 11 = " + std::to_string(header.chunks_byte) + ")"},
      {"dictionary file", bytes_value(g_legacy.dictionary.bytes.size())},
      {"index file",
       bytes_value(g_legacy.index.bytes.size()) + ", " + std::to_string(header.area_entries) + " chunk-list entries"},
  };
}

std::vector<SpecialCode> special_codes_chunks() {
  const IndexHeader& header = g_chunks.header;
  std::vector<SpecialCode> codes;
  // Code 0 is never listed. A zero display entry marks an unallocated code and is skipped without
  // ending the loop, so any allocated codes after a gap still appear, in code order.
  for (int c = 1; c < DisplayTableEntries; ++c) {
    if (header.display[c] != 0) codes.push_back({c, header.display[c], header.keys[c]});
  }
  return codes;
}

std::vector<SpecialCode> special_codes_legacy() {
  const LegacyHeader& header = g_legacy.header;
  std::vector<SpecialCode> codes;
  // The k-th special shows specials[k], but its key is looked up by the code itself, since the key
  // table is indexed by code.
  for (int k = 0; k < header.special_count; ++k) {
    int code = FirstLegacySpecialCode + k;
    codes.push_back({code, header.specials[k], header.keys[code]});
  }
  return codes;
}

HelpText help_text_chunks() {
  const std::vector<uint8_t>& bytes = g_chunks.help_chunk.bytes;
  std::string text = utf8_text(bytes.data(), bytes.size(), g_chunks.text);
  // Replacing byte by byte is enough because '$' is ASCII and never occurs inside a multibyte
  // UTF-8 sequence.
  for (char& c : text) {
    if (c == '$') c = '\n';
  }
  return {text, bytes.size()};
}

HelpText help_text_legacy() {
  // Record 0 of the dicpack dictionary holds the help text; it is not scanned for '$'.
  LegacyRecord help = legacy_record_at(0);
  return {undecoded_text(help.text, help.text_length, g_legacy.text), help.text_length};
}

ContainerFill container_fill(int index) {
  // A missing container yields all-zero counts with present set to false.
  if (!g_chunks.has_container[index]) return {false, 0, 0, 0};
  int words = 0;
  WordRecord previous;
  WordRecord record;
  size_t offset = header_size(index);
  // Each record after the first is decoded against the one before it, since a record can take a
  // prefix from its predecessor; the first gets nullptr. Decoding stops when decode_word_record
  // reports no further record.
  while (decode_word_record(index, offset, words > 0 ? &previous : nullptr, record)) {
    words += 1;
    offset = record.end;
    previous = record;
  }
  // The chunk entries fill the header from FirstChunkEntryOffset to its end, ChunkEntrySize bytes
  // each, so their count follows from the header size alone.
  size_t chunks = (header_size(index) - FirstChunkEntryOffset) / ChunkEntrySize;
  return {true, words, chunks, g_chunks.containers[index].bytes.size()};
}

KeyLevelChunks key_level_chunks(int level) {
  KeyLevelChunks count{0, 0};
  // A zero table entry marks a prefix without words; such slots add neither a prefix nor chunks.
  for (uint32_t slot = 0; slot < level_slot_count(level); ++slot) {
    uint32_t entry = level_table_entry(level, slot);
    if (entry == 0) continue;
    count.prefixes += 1;
    // chunk_list_end gives the last entry of the list, so the count is inclusive: an entry of 5
    // whose list ends at 7 gives 3 chunks.
    count.chunks += chunk_list_end(entry) - entry + 1;
  }
  return count;
}

}  // namespace dicview
