// The dictionary file: the help record and one word record per entry, built in memory back to
// back, with the split offset that word records carry.
#include "dicpack/dictionary_image.h"

#include <algorithm>
#include <cstring>

#include "common/legacy_format.h"
#include "common/little_endian.h"
#include "dicpack/key_levels.h"
#include "dicpack/limits.h"
#include "dicpack/loading.h"
#include "dicpack/output_files.h"
#include "dicpack/run_state.h"

namespace dicpack {

// A record's length always fits its 16 bits: name and text come from one input line of at most
// 23,999 bytes.

static bool is_cyrillic_letter(uint8_t byte) { return byte >= 192; }

size_t compute_split_offset(std::string_view translation) {
  if (g_run.settings.layout_id != 0) return 0;
  auto text = reinterpret_cast<const uint8_t*>(translation.data());
  size_t end = translation.size();
  size_t position = 0;
  for (;;) {
    while (position < end && !is_cyrillic_letter(text[position])) position += 1;
    if (position == end) return 0;
    size_t start = position;
    while (position < end && is_cyrillic_letter(text[position])) position += 1;
    if (position < end && text[position] == '.') continue;  // an abbreviation: passed over
    while (start > 0 && text[start - 1] != ' ') start -= 1;
    return start;
  }
}

// Appends one record to the image and returns its record offset.
static uint32_t append_record(const void* name, size_t name_length, size_t split_offset, const void* text,
                              size_t text_length) {
  std::vector<uint8_t>& image = g_run.dictionary_image.bytes;
  size_t offset = image.size();
  size_t length = RecordHeaderSize + name_length + text_length;
  image.resize(offset + length);
  uint8_t* record = image.data() + offset;
  put_le16(record, static_cast<uint32_t>(length));
  record[RecordNameLengthOffset] = static_cast<uint8_t>(name_length);
  record[RecordSplitOffsetOffset] = static_cast<uint8_t>(split_offset);
  std::memcpy(record + RecordHeaderSize, name, name_length);
  std::memcpy(record + RecordHeaderSize + name_length, text, text_length);
  return static_cast<uint32_t>(offset);
}

size_t record_size(const LegacyWordEntry& entry) {
  return RecordHeaderSize + entry.word_length + entry.translation_length;
}

void build_records() {
  const std::vector<uint8_t>& help = g_run.settings.help_text;
  const std::vector<LegacyWordEntry>& entries = g_run.entries;
  std::vector<uint8_t>& image = g_run.dictionary_image.bytes;
  // The image's size is known from the entries: taken at once, it is never moved while it grows.
  size_t size = RecordHeaderSize + HelpRecordNameLength + help.size();
  for (const LegacyWordEntry& entry : entries) size += record_size(entry);
  image.reserve(size);
  append_record(HelpRecordName, HelpRecordNameLength, 0, help.data(), help.size());

  for (size_t i = 0; i < entries.size(); ++i) {
    const LegacyWordEntry& entry = entries[i];
    auto number = static_cast<int64_t>(i);
    if (entry.word_length > MaxNameLength) {
      note_breach(g_run.breaches, Limit::word_length, {}, entry.word_length, MaxNameLength, entry.line, number);
    }
    size_t split_offset =
        compute_split_offset({reinterpret_cast<const char*>(entry.translation), entry.translation_length});
    if (split_offset > MaxSplitOffset) {
      note_breach(g_run.breaches, Limit::split_offset, {}, static_cast<int64_t>(split_offset), MaxSplitOffset,
                  entry.line, number);
    }
    if (image.size() > MaxRecordOffset) {
      note_breach(g_run.breaches, Limit::record_offset, {}, static_cast<int64_t>(image.size()), MaxRecordOffset,
                  entry.line);
    }

    uint32_t offset =
        append_record(entry.word, entry.word_length, split_offset, entry.translation, entry.translation_length);
    int levels = std::min(entry.keys.count, KeyLevelCount);
    for (int level = 1; level <= levels; ++level) {
      add_to_level(level, entry.keys.keys, offset, static_cast<int32_t>(i), entry.keys.count);
    }
  }
}

void write_dictionary_file() {
  const std::vector<uint8_t>& image = g_run.dictionary_image.bytes;
  write_output_file("Writing dictionary file... ", g_run.output_files.dictionary_fd, image.data(), image.size());
}

}  // namespace dicpack
