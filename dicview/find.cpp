// find: the entries whose words are typed with keys that begin with the typed keys, found by the
// reading path of each format (key slot or key level, chunk entries, chunk ends); keys beyond the
// slot's or level's prefix are compared with the keys of each word's whole text.
#include <algorithm>
#include <cstdint>

#include "common/message.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/dicview.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"

namespace dicview {

// Prints the entries found, or says that there is none; returns the exit status.
static int report_found(const std::string& out, const TypedKeys& typed) {
  if (out.empty()) {
    emit_message("no word begins with the keys %s\n", key_digits(typed.keys, typed.count).c_str());
    return StatusNegative;
  }
  write_out(out);
  return StatusSuccess;
}

// Reads every chunk of one key slot of a word container; prints the words whose whole text is
// typed with keys that begin with all typed keys.
static void find_in_slot(int index, int slot, const uint16_t* prefix, int prefix_keys, const TypedKeys& typed,
                         std::string& out) {
  for (const SlotChunk& chunk : slot_chunks(index, slot)) {
    read_chunk(index, chunk.entry, chunk.stop, prefix, prefix_keys,
               [&](const DecodedWord& word, const uint8_t* translation) {
                 TypedKeys keys = text_keys(word.text, static_cast<size_t>(word.length), g_chunks.header.keys);
                 if (typed_keys_match(keys, typed)) append_entry_line(out, word, translation);
               });
  }
}

int find_chunks(const TypedKeys& typed) {
  std::string out;
  if (typed.count == 1) {
    // One key: slot 0 of each of the eight containers whose first key it is.
    for (uint16_t second = 2; second <= 9; ++second) {
      uint16_t prefix[2] = {typed.keys[0], second};
      int index = index_number(prefix[0], second);
      if (g_chunks.has_container[index]) find_in_slot(index, 0, prefix, 2, typed, out);
    }
  } else {
    int index = index_number(typed.keys[0], typed.keys[1]);
    int prefix_keys = std::min(typed.count, 4);
    if (g_chunks.has_container[index]) {
      find_in_slot(index, key_slot(typed.keys, prefix_keys), typed.keys, prefix_keys, typed, out);
    }
  }
  return report_found(out, typed);
}

int find_legacy(const TypedKeys& typed) {
  std::string out;
  int level = std::min(typed.count, KeyLevelCount);
  uint32_t entry = level_table_entry(level, level_slot_of(typed.keys, level));
  if (entry != 0) {
    for (const ListChunk& chunk : list_chunks(chunk_list(entry))) {
      read_legacy_chunk(
          chunk.start, chunk.stop, typed.keys, level, [&](const LegacyRecord& record, const KeySequence&) {
            TypedKeys keys = text_keys(record.name, static_cast<size_t>(record.name_length), g_legacy.header.keys);
            if (typed_keys_match(keys, typed)) append_legacy_entry_line(out, record);
          });
    }
  }
  return report_found(out, typed);
}

}  // namespace dicview
