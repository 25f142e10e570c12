// What info shows of a dictionary, as data: the header fields, the special characters, the help
// text as the phone shows it, the fill of each word container and the chunks of each key level.
// info prints them; the preview's Help and About views show them; diff compares the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dicview {

// One header field as info names it and shows its value ("max word container size", "379 bytes").
struct HeaderField {
  std::string label;
  std::string value;
};

// The header fields of the convert directory of g_chunks and of the dicpack dictionary of g_legacy.
std::vector<HeaderField> header_fields_chunks();
std::vector<HeaderField> header_fields_legacy();

// The layout as info and diff name it: "e (latin), id 0", or "unknown (id 7)".
std::string layout_line_chunks();
std::string layout_line_legacy();

// The description of g_chunks as it was typed (append_undecoded_text).
std::string description_chunks();

// The texts of the substitution table of g_chunks in UTF-8, the first for FirstSubstitutionCode.
std::vector<std::string> substitution_texts();

// One allocated special code: the code, the code point it shows and its key.
struct SpecialCode {
  int code;
  uint16_t shown;
  uint8_t key;
};

std::vector<SpecialCode> special_codes_chunks();
std::vector<SpecialCode> special_codes_legacy();

// The help text in UTF-8 with its line breaks as the phone shows them (a convert help chunk's "$"
// is a line break), and the number of bytes stored.
struct HelpText {
  std::string text;
  size_t stored_bytes;
};

HelpText help_text_chunks();
HelpText help_text_legacy();

// The fill of word container `index` of g_chunks: its words, chunk entries and bytes.
struct ContainerFill {
  bool present;  // false for an index without words
  int words;
  size_t chunks;
  size_t bytes;
};

ContainerFill container_fill(int index);

// Key level `level` (1 to 5) of g_legacy: the prefixes that have words and their chunks.
struct KeyLevelChunks {
  size_t prefixes;
  size_t chunks;
};

KeyLevelChunks key_level_chunks(int level);

}  // namespace dicview
