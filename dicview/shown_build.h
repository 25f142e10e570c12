// One build of a dictionary as the phone shows it, in either format: its header fields as text and
// its entries in UTF-8 with the keys of their words, in the order find lists them (word container
// by word container for a convert directory, record by record for a dicpack dictionary). What
// diff compares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dicview {

// One entry: where its word and translation (UTF-8) lie in ShownBuild::text, and where the keys of
// its whole word (one byte 2 to 9 per key, as find matches them) lie in ShownBuild::keys.
struct ShownEntry {
  uint32_t word = 0;
  uint32_t word_length = 0;
  uint32_t translation = 0;
  uint32_t translation_length = 0;
  uint32_t keys = 0;
  uint32_t key_count = 0;
};

// A header field by its name in diff's output, and its value as one line of text.
struct ShownField {
  const char* name;
  std::string value;
};

struct ShownBuild {
  bool legacy = false;             // a dicpack dictionary
  std::vector<ShownField> header;  // the description first; the same fields for every build of a format
  std::string text;
  std::vector<uint8_t> keys;
  std::vector<ShownEntry> entries;

  std::string_view word(const ShownEntry& entry) const { return {text.data() + entry.word, entry.word_length}; }
  std::string_view translation(const ShownEntry& entry) const {
    return {text.data() + entry.translation, entry.translation_length};
  }
};

// Reads the build that `paths` name: a convert output directory (one path) or a dicpack dictionary
// file and index file (two). What dump cannot read ends the run as it ends dump; so do the faults
// that would make the entries read differ from the entries stored: a word container missing
// before another, translations that do not end where the translation containers do, a word count
// other than the entries read, a word in a word container that its keys do not select, a first
// record that is not the help record.
ShownBuild read_shown_build(const std::vector<std::string>& paths);

}  // namespace dicview
