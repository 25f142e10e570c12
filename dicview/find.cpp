// find: the entries whose key sequence begins with the typed keys, found by the reading path of
// each format (key slot or key level, chunk entries, chunk ends).
#include <algorithm>
#include <cstdint>

#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "common/message.h"
#include "dicview/output.h"

namespace dicview {

// Reads every chunk of one key slot of a word container; prints the words that begin with all
// typed keys.
static void find_in_slot(int index, int slot, const uint16_t* prefix, int prefix_keys, const TypedKeys& typed,
                         std::string& out) {
  SlotEntries entries = slot_entries(index, slot);
  for (size_t at = entries.begin; at < entries.end; at += 4) {
    size_t stop = at + 4 < entries.end ? chunk_entry_at(index, at + 4).record_offset : SIZE_MAX;
    read_chunk(index, chunk_entry_at(index, at), stop, prefix, prefix_keys,
               [&](const DecodedWord& word, const uint8_t* translation) {
                 if (keys_begin_with(word.keys, typed.keys, typed.count)) append_entry_line(out, word, translation);
               });
  }
}

void find_chunks(const TypedKeys& typed) {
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
  if (out.empty()) emit_message("no word begins with the keys %s\n", key_digits(typed.keys, typed.count).c_str());
  write_out(out);
}

void find_legacy(const TypedKeys& typed) {
  std::string out;
  int level = std::min(typed.count, KeyLevelCount);
  uint32_t entry = level_table_entry(level, level_slot_of(typed.keys, level));
  if (entry != 0) {
    std::vector<uint32_t> chunks = chunk_list(entry);
    for (size_t i = 0; i < chunks.size(); ++i) {
      size_t stop = i + 1 < chunks.size() ? chunks[i + 1] : SIZE_MAX;
      read_legacy_chunk(chunks[i], stop, typed.keys, level, [&](const LegacyRecord& record, const KeySequence& keys) {
        if (keys_begin_with(keys, typed.keys, typed.count)) append_legacy_entry_line(out, record);
      });
    }
  }
  if (out.empty()) emit_message("no word begins with the keys %s\n", key_digits(typed.keys, typed.count).c_str());
  write_out(out);
}

}  // namespace dicview
