// find: the entries whose words are typed with keys that begin with the typed keys, found by the
// reading path of each format (key slot or key level, chunk entries, chunk ends); keys beyond the
// slot's or level's prefix are compared with the keys of each word's whole text.
#include "dicview/find.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/message.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/dicview.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"

namespace dicview {

// Reads every chunk of one key slot of a word container; hands on the words whose whole text is
// typed with keys that begin with all typed keys.
static void find_in_slot(int index, int slot, const uint16_t* prefix, int prefix_keys, const TypedKeys& typed,
                         const FoundVisitor& visit) {
  for (const SlotChunk& chunk : slot_chunks(index, slot)) {
    read_chunk(index, chunk.entry, chunk.stop, prefix, prefix_keys,
               [&](const DecodedWord& word, const uint8_t* translation) {
                 TypedKeys keys = text_keys(word.text, static_cast<size_t>(word.length), g_chunks.header.keys);
                 if (typed_keys_match(keys, typed)) {
                   visit({word.text, static_cast<size_t>(word.length), translation,
                          static_cast<size_t>(word.record.translation_length)});
                 }
               });
  }
}

void find_entries_chunks(const TypedKeys& typed, const FoundVisitor& visit) {
  if (typed.count == 1) {
    // One key: slot 0 of each of the eight containers whose first key it is.
    for (uint16_t second = 2; second <= 9; ++second) {
      uint16_t prefix[2] = {typed.keys[0], second};
      int index = index_number(prefix[0], second);
      if (g_chunks.has_container[index]) find_in_slot(index, 0, prefix, 2, typed, visit);
    }
  } else {
    int index = index_number(typed.keys[0], typed.keys[1]);
    int prefix_keys = std::min(typed.count, 4);
    if (g_chunks.has_container[index]) {
      find_in_slot(index, key_slot(typed.keys, prefix_keys), typed.keys, prefix_keys, typed, visit);
    }
  }
}

void find_entries_legacy(const TypedKeys& typed, const FoundVisitor& visit) {
  int level = std::min(typed.count, KeyLevelCount);
  uint32_t entry = level_table_entry(level, level_slot_of(typed.keys, level));
  if (entry == 0) return;
  for (const ListChunk& chunk : list_chunks(chunk_list(entry))) {
    read_legacy_chunk(chunk.start, chunk.stop, typed.keys, level, [&](const LegacyRecord& record, const KeySequence&) {
      TypedKeys keys = text_keys(record.name, static_cast<size_t>(record.name_length), g_legacy.header.keys);
      if (typed_keys_match(keys, typed)) {
        visit({record.name, static_cast<size_t>(record.name_length), record.text, record.text_length});
      }
    });
  }
}

// Prints the entries found as word#translation lines, or says that there is none; returns the
// exit status.
static int print_found(const TypedKeys& typed, void (*find_entries)(const TypedKeys&, const FoundVisitor&),
                       const TextMapping& text) {
  std::string out;
  find_entries(typed, [&](const FoundEntry& entry) {
    append_entry_line(out, entry.word, entry.word_length, entry.translation, entry.translation_length, text);
  });
  if (out.empty()) {
    emit_message("no word begins with the keys %s\n", key_digits(typed.keys, typed.count).c_str());
    return StatusNegative;
  }
  write_out(out);
  return StatusSuccess;
}

int find_chunks(const TypedKeys& typed) { return print_found(typed, find_entries_chunks, g_chunks.text); }

int find_legacy(const TypedKeys& typed) { return print_found(typed, find_entries_legacy, g_legacy.text); }

}  // namespace dicview
