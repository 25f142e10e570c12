// info: the header fields, special characters, substitution table and help text of a dictionary,
// and for a convert output directory the fill of the 64 word containers drawn as bars.
#include <cstdint>
#include <string>

#include "common/container_table.h"
#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"

namespace dicview {

static std::string layout_line(const NamedLayout* layout, uint8_t id) {
  if (layout == nullptr) return "unknown (id " + std::to_string(id) + ")";
  return std::string(layout->code) + " (" + layout->name + "), id " + std::to_string(id);
}

// One row per allocated special code: its code, the character it shows, and its key.
static void print_special(int code, uint16_t code_point, uint8_t key) {
  std::string shown;
  append_code_point(shown, code_point);
  print_out("  code %3i  %s  U+%04X  key %u\n", code, shown.c_str(), code_point, key);
}

// The help text with every line indented; `dollar_breaks` shows "$" as a line break, as the phone
// shows the line ends of a convert help file.
static void print_help_text(const std::string& text, bool dollar_breaks) {
  std::string out = "  ";
  for (char c : text) {
    if (c == '\n' || (dollar_breaks && c == '$')) {
      out += "\n  ";
    } else {
      out += c;
    }
  }
  write_out(out + "\n");
}

static int count_records(int index) {
  int count = 0;
  WordRecord previous;
  WordRecord record;
  size_t offset = header_size(index);
  while (decode_word_record(index, offset, count > 0 ? &previous : nullptr, record)) {
    count += 1;
    offset = record.end;
    previous = record;
  }
  return count;
}

static void print_container_table() {
  write_out(container_table_heading());
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_chunks.has_container[index]) {
      write_out(empty_container_row(index));
      continue;
    }
    size_t chunks = (header_size(index) - FirstChunkEntryOffset) / ChunkEntrySize;
    write_out(container_table_row(index, count_records(index), chunks, g_chunks.containers[index].bytes.size()));
  }
}

void info_chunks() {
  const IndexHeader& header = g_chunks.header;
  std::string description;
  append_undecoded_text(description, reinterpret_cast<const uint8_t*>(header.description.data()),
                        header.description.size(), g_chunks.text);
  print_out("Dictionary in format %02X, directory %s\n", header.format, g_chunks.directory.c_str());
  print_out("  words                           %u\n", header.words);
  print_out("  layout                          %s\n",
            layout_line(chunk_layout(header.layout_id), header.layout_id).c_str());
  print_out("  description                     \"%s\"\n", description.c_str());
  print_out("  max word container size         %u bytes\n", header.max_word_container_size);
  print_out("  max translation container size  %u bytes\n", header.max_translation_container_size);
  print_out("  max chunks on index             %u\n", header.max_chunks_on_index);
  print_out("  translation containers          %zu\n", g_chunks.translations.size());

  int specials = 0;
  for (int c = 1; c < 32; ++c) specials += header.display[c] != 0;
  print_out("\nSpecial characters: %i\n", specials);
  for (int c = 1; c < 32; ++c) {
    if (header.display[c] != 0) print_special(c, header.display[c], header.keys[c]);
  }

  print_out("\nSubstitution table: %i entries\n", header.substitution_count);
  for (int i = 0; i < header.substitution_count; ++i) {
    const SubstitutionEntry& entry = header.substitutions[i];
    std::string text;
    append_utf8(text, entry.bytes, static_cast<size_t>(entry.length), g_chunks.text);
    print_out("  code %3i  \"%s\"\n", FirstSubstitutionCode + i, text.c_str());
  }

  std::string help;
  append_utf8(help, g_chunks.help_chunk.bytes.data(), g_chunks.help_chunk.bytes.size(), g_chunks.text);
  print_out("\nHelp text (%zu bytes):\n", g_chunks.help_chunk.bytes.size());
  print_help_text(help, true);

  print_container_table();
}

void info_legacy() {
  const LegacyHeader& header = g_legacy.header;
  print_out("Dictionary in the legacy format, dictionary file %s, index file %s\n", g_legacy.dictionary.path.c_str(),
            g_legacy.index.path.c_str());
  print_out("  words                  %u\n", header.words);
  print_out("  layout                 %s\n", layout_line(legacy_layout(header.layout_id), header.layout_id).c_str());
  print_out("  direction              \"%s\"\n", header.direction.c_str());
  uint32_t low = fewest_chunks_of_byte(header.chunks_byte);
  print_out("  max chunks on index    %u to %u (byte 11 = %u)\n", low, low + ChunksPerByteStep - 1, header.chunks_byte);
  print_out("  dictionary file        %zu bytes\n", g_legacy.dictionary.bytes.size());
  print_out("  index file             %zu bytes, %zu chunk-list entries\n", g_legacy.index.bytes.size(),
            header.area_entries);

  print_out("\nSpecial characters: %i\n", header.special_count);
  for (int k = 0; k < header.special_count; ++k) {
    print_special(FirstLegacySpecialCode + k, header.specials[k], header.keys[FirstLegacySpecialCode + k]);
  }

  LegacyRecord help = legacy_record_at(0);
  std::string text;
  append_undecoded_text(text, help.text, help.text_length, g_legacy.text);
  print_out("\nHelp text (%zu bytes):\n", help.text_length);
  print_help_text(text, false);

  print_out("\nKey levels:\n  keys  prefixes  chunks\n");
  for (int level = 1; level <= KeyLevelCount; ++level) {
    size_t prefixes = 0, chunks = 0;
    for (uint32_t slot = 0; slot < level_slot_count(level); ++slot) {
      uint32_t entry = level_table_entry(level, slot);
      if (entry == 0) continue;
      prefixes += 1;
      chunks += chunk_list_end(entry) - entry + 1;
    }
    print_out("  %4i  %8zu  %6zu\n", level, prefixes, chunks);
  }
}

}  // namespace dicview
