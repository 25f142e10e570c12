// One build of a dictionary as the phone shows it, in either format: its header fields as text and
// its entries in UTF-8 with the keys of their words, in the order find lists them.
#include "dicview/shown_build.h"

#include <algorithm>
#include <cstring>

#include "common/chunk_format.h"
#include "common/legacy_help_text.h"
#include "common/message.h"
#include "dicview/about.h"
#include "dicview/chunk_reader.h"
#include "dicview/key_prefix.h"
#include "dicview/legacy_reader.h"
#include "dicview/text_mapping.h"

namespace dicview {

// A text value on one line: in double quotes, with backslashes, quotes and line breaks escaped.
static std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The values of a list separated by blanks, or "none".
static std::string listed(const std::vector<std::string>& values) {
  if (values.empty()) return "none";
  std::string out;
  for (const std::string& value : values) out += (out.empty() ? "" : " ") + value;
  return out;
}

// Appends one entry: its word and translation in the internal code, decoded through `mapping`,
// and the keys of the whole word in `layout`.
static void add_entry(ShownBuild& build, const uint8_t* word, size_t word_length, const uint8_t* translation,
                      size_t translation_length, const TextMapping& mapping, const LayoutTable& layout) {
  ShownEntry entry;
  entry.word = static_cast<uint32_t>(build.text.size());
  append_utf8(build.text, word, word_length, mapping);
  entry.word_length = static_cast<uint32_t>(build.text.size() - entry.word);
  entry.translation = static_cast<uint32_t>(build.text.size());
  append_utf8(build.text, translation, translation_length, mapping);
  entry.translation_length = static_cast<uint32_t>(build.text.size() - entry.translation);
  TypedKeys keys = text_keys(word, word_length, layout);
  entry.keys = static_cast<uint32_t>(build.keys.size());
  entry.key_count = static_cast<uint32_t>(keys.count);
  build.keys.insert(build.keys.end(), keys.keys, keys.keys + keys.count);
  build.entries.push_back(entry);
}

// The characters that the special codes show, separated by blanks, or "none".
static std::string listed_specials(const std::vector<SpecialCode>& codes) {
  std::vector<std::string> shown;
  for (const SpecialCode& code : codes) {
    shown.emplace_back();
    append_code_point(shown.back(), code.shown);
  }
  return listed(shown);
}

// The header fields as info shows them, each on one line.
static void read_chunk_header(ShownBuild& build) {
  std::vector<std::string> substitutions = substitution_texts();
  for (std::string& text : substitutions) text = quoted(text);
  build.header = {
      {"description", quoted(description_chunks())},    {"layout", layout_line_chunks()},
      {"words", std::to_string(g_chunks.header.words)}, {"special characters", listed_specials(special_codes_chunks())},
      {"substitution table", listed(substitutions)},    {"help text", quoted(help_text_chunks().text)},
  };
}

// Reads every word container as dump does, and follows the translations from one container to
// the next as they were written: from container 0 at offset 0, each container's first
// translation where the containers before it ended.
static void read_chunk_entries(ShownBuild& build) {
  TranslationRef end{};  // just past the last translation read
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_chunks.has_container[index]) continue;
    const char* path = g_chunks.containers[index].path.c_str();
    RecordWalk walk = start_container_walk(index);
    TranslationRef named = walk.translation;  // of the first word, by key slot 0's first chunk entry
    DecodedWord word;
    const uint8_t* translation = nullptr;
    bool first = true;
    while (walk_next(walk, word, translation)) {
      int length = word.record.translation_length;
      if (first) {
        TranslationRef expected = build.entries.empty() ? TranslationRef{} : next_translation_position(end, length);
        if (!same_place(named, expected)) {
          fatal(
              "%s: its first translation lies in translation container %u at offset %u, but the translations of "
              "the word containers before it end in container %u at offset %u: a word container before it is "
              "missing or damaged\n",
              path, named.container, named.offset, end.container, end.offset);
        }
        first = false;
      }
      if (!begins_with_index_keys(word.keys, index)) {
        fatal("%s: word \"%s\" at offset %zu has the keys %s, which do not begin with %i%i\n", path,
              utf8_text(word.text, static_cast<size_t>(word.length), g_chunks.text).c_str(), word.record.offset,
              key_digits(word.keys.keys, word.keys.count).c_str(), index_first_key(index), index_second_key(index));
      }
      add_entry(build, word.text, static_cast<size_t>(word.length), translation, static_cast<size_t>(length),
                g_chunks.text, g_chunks.header.keys);
    }
    if (!first) end = walk.translation;
  }
  const char* index_path = g_chunks.index_chunk.path.c_str();
  if (g_chunks.header.words != build.entries.size()) {
    fatal("%s: word count is %u, but the word containers hold %zu words\n", index_path, g_chunks.header.words,
          build.entries.size());
  }
  size_t containers = g_chunks.translations.size();
  size_t last_size = containers > 0 ? g_chunks.translations.back().bytes.size() : 0;
  bool whole = build.entries.empty() ? containers == 0 : end.container + 1 == containers && end.offset == last_size;
  if (!whole) {
    fatal(
        "%s: the translations end in translation container %u at offset %u, but the directory's %zu translation "
        "containers end at offset %zu of the last\n",
        g_chunks.directory.c_str(), end.container, end.offset, containers, last_size);
  }
}

// The description line of a help record that dicpack composed: what lies between its heading and
// its key help (the whole text where either is not there), without its line end.
static std::string legacy_description(const LegacyRecord& help) {
  const uint8_t* text = help.text;
  size_t length = help.text_length;
  if (length >= LegacyHelpHeading.length && std::memcmp(text, LegacyHelpHeading.bytes, LegacyHelpHeading.length) == 0) {
    text += LegacyHelpHeading.length;
    length -= LegacyHelpHeading.length;
  }
  if (length >= LegacyKeyHelp.length &&
      std::memcmp(text + length - LegacyKeyHelp.length, LegacyKeyHelp.bytes, LegacyKeyHelp.length) == 0) {
    length -= LegacyKeyHelp.length;
  }
  // The line keeps its line end (LF or CR LF), which is not part of the description.
  if (length > 0 && text[length - 1] == '\n') length -= 1;
  if (length > 0 && text[length - 1] == '\r') length -= 1;
  return undecoded_text(text, length, g_legacy.text);
}

static void read_legacy_build(ShownBuild& build) {
  const LegacyHeader& header = g_legacy.header;
  const FileBytes& file = g_legacy.dictionary;
  LegacyRecord help = legacy_record_at(0);
  if (!has_help_record_name(help)) {
    fatal("%s: the first record is not the help record (name \"Help\" and nine blanks)\n", file.path.c_str());
  }
  const auto* direction = reinterpret_cast<const uint8_t*>(header.direction.data());
  build.header = {
      {"description", quoted(legacy_description(help))},
      {"direction", quoted(undecoded_text(direction, header.direction.size(), g_legacy.text))},
      {"layout", layout_line_legacy()},
      {"words", std::to_string(header.words)},
      {"special characters", listed_specials(special_codes_legacy())},
      {"help text", quoted(help_text_legacy().text)},
  };
  for (size_t offset = help.length; offset < file.bytes.size();) {
    LegacyRecord record = legacy_record_at(offset);
    add_entry(build, record.name, static_cast<size_t>(record.name_length), record.text, record.text_length,
              g_legacy.text, header.keys);
    offset += record.length;
  }
  if (header.words != build.entries.size()) {
    fatal("%s: word count is %u, but the dictionary file holds %zu word records\n", g_legacy.index.path.c_str(),
          header.words, build.entries.size());
  }
}

// The keys that order the entries are 2 to 9, or 0 for a character without a key.
static void check_key_range(const LayoutTable& keys, const std::string& path, const char* table_name) {
  for (int c = 0; c < 256; ++c) {
    if (!is_layout_key(keys[c]))
      fatal("%s: %s: internal code %i has key %u\n", path.c_str(), table_name, c, keys[c]);
  }
}

// Room for the entries of a build whose words and translations take `bytes` bytes as stored (most
// of their characters take one or two bytes in UTF-8), and `words` words as its header counts
// them: no more than every four bytes hold, whatever a damaged header says.
static void reserve_room(ShownBuild& build, size_t bytes, size_t words) {
  words = std::min(words, bytes / 4);
  build.text.reserve(2 * bytes);
  build.entries.reserve(words);
  build.keys.reserve(10 * words);
}

ShownBuild read_shown_build(const std::vector<std::string>& paths) {
  ShownBuild build;
  build.legacy = paths.size() == 2;
  if (build.legacy) {
    load_legacy_dictionary(paths[0], paths[1]);
    check_key_range(g_legacy.header.keys, g_legacy.index.path, "layout table");
    reserve_room(build, g_legacy.dictionary.bytes.size(), g_legacy.header.words);
    read_legacy_build(build);
  } else {
    load_chunk_directory(paths[0]);
    check_key_range(g_chunks.header.keys, g_chunks.index_chunk.path, "key table");
    size_t bytes = 0;
    for (const FileBytes& file : g_chunks.containers) bytes += file.bytes.size();
    for (const FileBytes& file : g_chunks.translations) bytes += file.bytes.size();
    reserve_room(build, bytes, g_chunks.header.words);
    read_chunk_header(build);
    read_chunk_entries(build);
  }
  return build;
}

}  // namespace dicview
