// info: the header fields, special characters, substitution table and help text of a dictionary,
// and for a convert output directory the fill of the 64 word containers drawn as bars.
#include <cstdint>
#include <string>

#include "common/container_table.h"
#include "dicview/about.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"

namespace dicview {

// The header fields, each label padded to `width` columns.
static void print_header_fields(const std::vector<HeaderField>& fields, size_t width) {
  for (const HeaderField& field : fields) {
    print_out("  %-*s%s\n", static_cast<int>(width), field.label.c_str(), field.value.c_str());
  }
}

// One row per allocated special code: its code, the character it shows, and its key.
static void print_specials(const std::vector<SpecialCode>& codes) {
  print_out("\nSpecial characters: %zu\n", codes.size());
  for (const SpecialCode& code : codes) {
    std::string shown;
    append_code_point(shown, code.shown);
    print_out("  code %3i  %s  U+%04X  key %u\n", code.code, shown.c_str(), code.shown, code.key);
  }
}

// The help text with every line indented.
static void print_help_text(const HelpText& help) {
  print_out("\nHelp text (%zu bytes):\n", help.stored_bytes);
  std::string out = "  ";
  for (char c : help.text) {
    if (c == '\n') {
      out += "\n  ";
    } else {
      out += c;
    }
  }
  write_out(out + "\n");
}

static void print_container_table() {
  write_out(container_table_heading());
  for (int index = 0; index < IndexCount; ++index) {
    ContainerFill fill = container_fill(index);
    write_out(fill.present ? container_table_row(index, fill.words, fill.chunks, fill.bytes)
                           : empty_container_row(index));
  }
}

void info_chunks() {
  const IndexHeader& header = g_chunks.header;
  print_out("Dictionary in format %02X, directory %s\n", header.format, g_chunks.directory.c_str());
  print_header_fields(header_fields_chunks(), 32);
  print_specials(special_codes_chunks());

  std::vector<std::string> substitutions = substitution_texts();
  print_out("\nSubstitution table: %zu entries\n", substitutions.size());
  for (size_t i = 0; i < substitutions.size(); ++i) {
    print_out("  code %3zu  \"%s\"\n", FirstSubstitutionCode + i, substitutions[i].c_str());
  }

  print_help_text(help_text_chunks());
  print_container_table();
}

void info_legacy() {
  print_out("Dictionary in the legacy format, dictionary file %s, index file %s\n", g_legacy.dictionary.path.c_str(),
            g_legacy.index.path.c_str());
  print_header_fields(header_fields_legacy(), 23);
  print_specials(special_codes_legacy());
  print_help_text(help_text_legacy());

  print_out("\nKey levels:\n  keys  prefixes  chunks\n");
  for (int level = 1; level <= KeyLevelCount; ++level) {
    KeyLevelChunks count = key_level_chunks(level);
    print_out("  %4i  %8zu  %6zu\n", level, count.prefixes, count.chunks);
  }
}

}  // namespace dicview
