// check for a dicpack dictionary: the index file's header fields and tables, every record of the
// dictionary file, the chunk lists and the level tables that point at them, and that every word
// can be found by its keys the way the phone looks it up.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_rule.h"
#include "common/decode.h"
#include "common/layout_choices.h"
#include "dicview/check_keys.h"
#include "dicview/check_report.h"
#include "dicview/commands.h"
#include "dicview/key_prefix.h"
#include "dicview/legacy_reader.h"

namespace dicview {

// One word record as the check reads it.
struct LegacyWord {
  LegacyRecord record;
  // Filled by legacy_word_keys when the record is read. Later passes group words into slots by the
  // leading keys of this sequence.
  KeySequence keys{};
};

// Shared by the parts of check_legacy. check_legacy_records fills words in storage order and sets
// records_read. The chunk-list and reading-path parts run only after that, because they look up
// words by record offset in this vector.
struct LegacyCheckState {
  std::vector<LegacyWord> words;  // in storage order
  bool records_read = false;      // the dictionary file was read to its end
  // The length of the longest chunk list that check_level read. check_chunk_lists compares the
  // byte it implies with byte 11 of the header.
  size_t max_list_length = 0;
};

// Reset at the start of each check_legacy call, together with g_check.
static LegacyCheckState g_legacy_check;

static std::string legacy_word_name(const LegacyRecord& record) {
  return utf8_text(record.name, static_cast<size_t>(record.name_length), g_legacy.text);
}

// Turns a slot number of a level back into its keys and writes the first `level` keys as digits
// for messages.
static std::string level_slot_name(int level, uint32_t slot) {
  uint16_t keys[KeyLevelCount];
  level_slot_keys(level, slot, keys);
  return key_digits(keys, level);
}

static void check_legacy_header() {
  const LegacyHeader& header = g_legacy.header;
  const char* path = g_legacy.index.path.c_str();
  if (header.reserved_1 != 0) report_problem("%s: byte 1 is %u, not 0\n", path, header.reserved_1);
  if (legacy_layout(header.layout_id) == nullptr)
    report_problem("%s: layout id %u names no layout\n", path, header.layout_id);
  if (header.level_entry_width != LevelEntryWidth) {
    report_problem("%s: byte %zu is %u, not %zu\n", path, LevelEntryWidthOffset, header.level_entry_width,
                   LevelEntryWidth);
  }
  if (header.level_count != KeyLevelCount) {
    report_problem("%s: byte %zu is %u, not %i\n", path, LevelCountOffset, header.level_count, KeyLevelCount);
  }
  if (header.list_entry_width != ChunkListEntryWidth) {
    report_problem("%s: byte %zu is %u, not %zu\n", path, ListEntryWidthOffset, header.list_entry_width,
                   ChunkListEntryWidth);
  }
  if (header.reserved_10 != 0) report_problem("%s: byte 10 is %u, not 0\n", path, header.reserved_10);
  if (header.reserved_60 != 0) report_problem("%s: bytes 60 to 63 are not 0\n", path);
  // The special table offset is expected only when there is at least one special character; with
  // none it must be 0.
  uint32_t special_offset = header.special_count > 0 ? LegacySpecialTableOffset : 0;
  if (header.special_table_offset != special_offset) {
    report_problem("%s: special character table offset is %u, not %u for %i special characters\n", path,
                   header.special_table_offset, special_offset, header.special_count);
  }
  // A direction longer than MaxDirectionLength is reported as one that ran to the end of the field
  // without a zero byte.
  if (header.direction.size() > MaxDirectionLength) {
    report_problem("%s: the direction field has no terminating zero byte\n", path);
  }
  // Every byte from the end of the direction's text to the end of the field must be zero. Only the
  // first nonzero byte is reported.
  for (size_t i = header.direction.size(); i < DirectionFieldSize; ++i) {
    if (header.direction_field[i] != 0) {
      report_problem("%s: byte %zu after the direction is not 0\n", path, DirectionOffset + i);
      break;
    }
  }
  if (header.layout_offset != LegacyLayoutTableOffset) {
    report_problem("%s: layout table offset is %u, not %zu\n", path, header.layout_offset, LegacyLayoutTableOffset);
  }
  // The loop starts at array index 1, which is key level 2, so the level 1 offset is not compared
  // here. Each later offset depends on the count of special characters through level_table_offset.
  for (int level = 1; level < KeyLevelCount; ++level) {
    size_t expected = level_table_offset(level + 1, header.special_count);
    if (header.level_offsets[level] != expected) {
      report_problem("%s: key level %i table offset is %u, not %zu\n", path, level + 1, header.level_offsets[level],
                     expected);
    }
  }
  // The area follows the fixed part plus one SpecialEntryWidth entry per special character. For
  // example, with 3 special characters it starts at LegacyIndexFixedSize + 3 * SpecialEntryWidth.
  size_t area_offset = LegacyIndexFixedSize + SpecialEntryWidth * static_cast<size_t>(header.special_count);
  if (header.area_offset != area_offset) {
    report_problem("%s: chunk-list area offset is %u, not %zu\n", path, header.area_offset, area_offset);
  }
}

static void check_legacy_keys() {
  const LegacyHeader& header = g_legacy.header;
  const char* path = g_legacy.index.path.c_str();
  const NamedLayout* layout = legacy_layout(header.layout_id);
  // Special codes run from FirstLegacySpecialCode for special_count codes, and each must have the
  // key of the letter it shows.
  for (int k = 0; k < header.special_count; ++k) {
    int code = FirstLegacySpecialCode + k;
    check_special_code(path, code, header.specials[k], header.keys[code]);
  }
  // The lambda reads the same global header, so its range of special codes matches the loop above.
  // Those codes are left out of the layout comparison.
  check_layout_keys(path, "layout table", header.keys, layout, [](int c) {
    return c >= FirstLegacySpecialCode && c < FirstLegacySpecialCode + g_legacy.header.special_count;
  });
}

static void check_legacy_records() {
  const FileBytes& file = g_legacy.dictionary;
  const char* path = file.path.c_str();
  const LegacyHeader& header = g_legacy.header;
  // Record 0 must be the help record. Word records are read from the end of the help record,
  // whatever its name turned out to be.
  LegacyRecord help = legacy_record_at(0);
  if (!has_help_record_name(help) || help.split_offset != 0) {
    report_problem("%s: the first record is not the help record (name \"Help\" and nine blanks, split offset 0)\n",
                   path);
  }
  size_t offset = help.length;
  while (offset < file.bytes.size()) {
    LegacyWord word;
    word.record = legacy_record_at(offset);
    word.keys = legacy_word_keys(word.record);
    const LegacyRecord& record = word.record;
    std::string name = legacy_word_name(record);
    if (record.name_length == 0 || record.text_length == 0) {
      report_problem("%s: record at offset %zu has an empty word or translation\n", path, offset);
    }
    // A nonzero split offset is accepted only under layout id 0, and only when it falls before the
    // end of the translation.
    if (record.split_offset != 0 &&
        (header.layout_id != 0 || static_cast<size_t>(record.split_offset) >= record.text_length)) {
      report_problem(
          "%s: word \"%s\" at offset %zu has split offset %i, which does not lie in its translation of "
          "layout er\n",
          path, name.c_str(), offset, record.split_offset);
    }
    // Passes false, so the line feed tests apply to legacy records as well as the "#" test.
    report_unwritten_bytes(path, name, offset, record.name, static_cast<size_t>(record.name_length), record.text,
                           record.text_length, false);
    if (word.keys.count == 0) report_problem("%s: word \"%s\" at offset %zu has no key\n", path, name.c_str(), offset);
    // Scans every byte after the record header, starting at the name. A zero byte, or a code from
    // the first unused special code up to FirstCyrillicCode, maps to no character. For example,
    // with 2 special characters, FirstLegacySpecialCode + 2 is already rejected. Only the first
    // such byte of a record is reported.
    for (size_t i = 0; i < record.length - RecordHeaderSize; ++i) {
      uint8_t b = record.name[i];
      if (b == 0 || (b >= FirstLegacySpecialCode + header.special_count && b < FirstCyrillicCode)) {
        report_problem("%s: record at offset %zu holds byte %u, which stands for no character\n", path, offset, b);
        break;
      }
    }
    // Such a word is still collected, so the chunk and reading checks can go on with a complete
    // list.
    if (offset > MaxRecordOffset) {
      report_problem("%s: word \"%s\" lies at offset %zu, beyond what a chunk list can name\n", path, name.c_str(),
                     offset);
    }
    g_legacy_check.words.push_back(word);
    // Records lie back to back, so the next one begins where this one ends.
    offset += record.length;
  }
  // The help record is never pushed, so the header's word count is compared with the records after
  // it.
  if (header.words != g_legacy_check.words.size()) {
    report_problem("%s: word count is %u, but the dictionary file holds %zu word records\n",
                   g_legacy.index.path.c_str(), header.words, g_legacy_check.words.size());
  }
  // Reached only if the loop ran to the end of the file. A fatal fault inside legacy_record_at
  // leaves this false, and check_legacy then skips the chunk parts.
  g_legacy_check.records_read = true;
}

// Word number of the record at `offset`, or -1.
static int legacy_word_at(size_t offset) {
  const std::vector<LegacyWord>& words = g_legacy_check.words;
  // The binary search relies on words being in storage order, so their record offsets increase.
  auto found = std::lower_bound(words.begin(), words.end(), offset,
                                [](const LegacyWord& word, size_t at) { return word.record.offset < at; });
  if (found == words.end() || found->record.offset != offset) return -1;
  return static_cast<int>(found - words.begin());
}

// The chunk lists that the chunk rule gives the words' keys, per level and slot, as word numbers.
static std::vector<std::vector<int>> expected_chunks(int level) {
  // Replays the chunk rule over all words in storage order. Each word with at least `level` keys
  // enters the slot of its first `level` keys, and enter_chunk_slot decides whether it begins a
  // new chunk there. The result is what the chunk lists of that level must name.
  std::vector<ChunkSlotState> states(level_slot_count(level));
  std::vector<std::vector<int>> lists(level_slot_count(level));
  ChunkStatistics statistics;
  const std::vector<LegacyWord>& words = g_legacy_check.words;
  for (size_t i = 0; i < words.size(); ++i) {
    const KeySequence& keys = words[i].keys;
    // A word with fewer keys than the level has no slot at that level.
    if (keys.count < level) continue;
    uint32_t slot = level_slot_of(keys.keys, level);
    if (enter_chunk_slot(states[slot], statistics, static_cast<int32_t>(i), static_cast<uint32_t>(keys.count), level,
                         keys.keys)) {
      lists[slot].push_back(static_cast<int>(i));
    }
  }
  return lists;
}

// Claims the chunk list that begins at `entry` for one pass over all lists: false when a list
// claimed before ends at the same entry, so that the two share their entries. Each list is then
// read once, and a pass reads each chunk-list entry at most once.
static bool claim_list(std::vector<bool>& claimed, uint32_t entry) {
  // Two lists that end at the same entry overlap. Keying the claim on the end entry is how that is
  // detected.
  uint32_t last = chunk_list_end(entry);
  if (claimed[last]) return false;
  claimed[last] = true;
  return true;
}

// Checks the chunk lists of one level: where they lie in the area (they follow each other in
// level and slot order from entry 1), the records they name, and the chunks the words' keys begin.
static void check_level(int level, uint32_t& next_entry, std::vector<bool>& claimed) {
  const char* path = g_legacy.index.path.c_str();
  std::vector<std::vector<int>> expected = expected_chunks(level);
  for (uint32_t slot = 0; slot < level_slot_count(level); ++slot) {
    uint32_t entry = level_table_entry(level, slot);
    std::string name = level_slot_name(level, slot);
    // Entry 0 means the slot has no chunk list, which is a problem only when the chunk rule gives
    // chunks there.
    if (entry == 0) {
      if (!expected[slot].empty()) {
        report_problem("%s: key level %i: keys %s have no chunk list, but %zu chunks of words begin with them\n", path,
                       level, name.c_str(), expected[slot].size());
      }
      continue;
    }
    if (entry != next_entry) {
      report_problem(
          "%s: key level %i: the chunk list of keys %s begins at entry %u, not at entry %u where the "
          "list before it ends\n",
          path, level, name.c_str(), entry, next_entry);
    }
    // next_entry follows the list actually found, even a misplaced one. One misplaced list is then
    // reported once, not again for every list after it.
    next_entry = chunk_list_end(entry) + 1;
    if (!claim_list(claimed, entry)) {
      report_problem("%s: key level %i: the chunk list of keys %s shares its entries with the list of other keys\n",
                     path, level, name.c_str());
      // A shared list is not read a second time.
      continue;
    }
    std::vector<uint32_t> offsets = chunk_list(entry);
    g_legacy_check.max_list_length = std::max(g_legacy_check.max_list_length, offsets.size());
    std::vector<int> stored;
    // Stays true only while every offset names a record. Otherwise stored holds -1 entries, and
    // the comparison with the expected chunks is skipped.
    bool sound = true;
    for (uint32_t offset : offsets) {
      int word = legacy_word_at(offset);
      stored.push_back(word);
      if (word < 0) {
        report_problem(
            "%s: key level %i: the chunk list of keys %s names offset %u, which is not the start of a "
            "word record\n",
            path, level, name.c_str(), offset);
        sound = false;
      }
    }
    // When the counts match but the words differ, the message adds " at other words".
    if (sound && stored != expected[slot]) {
      report_problem(
          "%s: key level %i: the chunk list of keys %s names %zu chunks, but the keys of the words begin "
          "%zu chunks there%s\n",
          path, level, name.c_str(), stored.size(), expected[slot].size(),
          stored.size() == expected[slot].size() ? " at other words" : "");
    }
  }
}

static void check_chunk_lists() {
  const LegacyHeader& header = g_legacy.header;
  const char* path = g_legacy.index.path.c_str();
  // Entry 0 is the value level tables use for "no list", so it must hold zeros. The lists begin at
  // entry 1, which is why next_entry starts there.
  if (le24_at(g_legacy.index, header.area_offset, "chunk-list entry 0") != 0) {
    report_problem("%s: chunk-list entry 0 is not three zero bytes\n", path);
  }
  uint32_t next_entry = 1;
  // One flag per area entry, set at the entry where a claimed list ends.
  std::vector<bool> claimed(header.area_entries, false);
  for (int level = 1; level <= KeyLevelCount; ++level) {
    // A fatal fault in one level stops the whole chunk-list part. The end-of-area and byte 11
    // checks would otherwise rest on an incomplete walk.
    if (!check_part([&] { check_level(level, next_entry, claimed); })) return;
  }
  // The lists must fill the area exactly. area_entries includes entry 0, so lists covering entries
  // 1 to area_entries - 1 leave next_entry equal to it.
  if (next_entry != header.area_entries) {
    report_problem("%s: the chunk lists end at entry %u, but the chunk-list area holds %zu entries\n", path, next_entry,
                   header.area_entries);
  }
  // chunks_byte derives the expected byte 11 from the length of the longest list that check_level
  // read.
  size_t byte_11 = chunks_byte(static_cast<uint32_t>(g_legacy_check.max_list_length));
  if (header.chunks_byte != byte_11) {
    report_problem("%s: byte 11 is %u, but the longest chunk list has %zu chunks, which gives %zu\n", path,
                   header.chunks_byte, g_legacy_check.max_list_length, byte_11);
  }
}

// Reads every chunk as the phone does and reports the words it cannot reach.
static void check_legacy_reading_path() {
  const char* path = g_legacy.dictionary.path.c_str();
  std::vector<LegacyWord>& words = g_legacy_check.words;
  std::vector<uint8_t> reached(words.size(), 0);  // bit `level` set when found through that level
  // A fresh claim set, so a list shared by several slots is read only once in this pass too.
  std::vector<bool> claimed(g_legacy.header.area_entries, false);
  for (int level = 1; level <= KeyLevelCount; ++level) {
    // Filled in increasing word number, which is storage order; the upper_bound below relies on
    // that.
    std::vector<std::vector<int>> members(level_slot_count(level));  // per slot, the words of its prefix
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].keys.count >= level)
        members[level_slot_of(words[i].keys.keys, level)].push_back(static_cast<int>(i));
    }
    for (uint32_t slot = 0; slot < level_slot_count(level); ++slot) {
      uint32_t entry = level_table_entry(level, slot);
      if (entry == 0 || !claim_list(claimed, entry)) continue;
      uint16_t prefix[KeyLevelCount];
      level_slot_keys(level, slot, prefix);
      // Each chunk is read from its start up to where the next chunk of the list begins. Every
      // record read under the prefix marks its word as reached through this level.
      for (const ListChunk& chunk : list_chunks(chunk_list(entry))) {
        size_t stop = chunk.stop;
        LegacyChunkEnd end =
            read_legacy_chunk(chunk.start, stop, prefix, level, [&](const LegacyRecord& record, const KeySequence&) {
              int word = legacy_word_at(record.offset);
              if (word >= 0) reached[static_cast<size_t>(word)] |= 1 << level;
            });
        // The chunk was cut short when a word of the prefix follows before the next chunk begins.
        int stopper = end.by_keys ? legacy_word_at(end.offset) : -1;
        if (stopper < 0) continue;
        // Finds the first word of this prefix stored after the word that stopped the read. If it
        // lies before the chunk's stop, this chunk never reaches it.
        auto next = std::upper_bound(members[slot].begin(), members[slot].end(), stopper);
        if (next == members[slot].end() || words[static_cast<size_t>(*next)].record.offset >= stop) continue;
        report_problem("%s: keys %s: a chunk ends early at word \"%s\", so \"%s\" after it cannot be found there\n",
                       path, key_digits(prefix, level).c_str(),
                       legacy_word_name(words[static_cast<size_t>(stopper)].record).c_str(),
                       legacy_word_name(words[static_cast<size_t>(*next)].record).c_str());
      }
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    // A word must be reached through every level from 1 to the lesser of its key count and
    // KeyLevelCount. For example, a word of 3 keys reached only at levels 1 and 3 reports "2".
    std::string missing = unreached_lengths(reached[i], 1, std::min(words[i].keys.count, KeyLevelCount));
    if (missing.empty()) continue;
    report_problem("%s: word \"%s\" (keys %s) cannot be found by its prefixes of %s keys\n", path,
                   legacy_word_name(words[i].record).c_str(),
                   key_digits(words[i].keys.keys, words[i].keys.count).c_str(), missing.c_str());
  }
}

int check_legacy() {
  // Clears the counts and the collected words, so a repeated check starts fresh. The header and
  // key parts do not depend on each other, while the chunk parts need the full word list.
  g_check = {};
  g_legacy_check = {};
  check_part(check_legacy_header);
  check_part(check_legacy_keys);
  check_part(check_legacy_records);
  if (g_legacy_check.records_read) {
    check_part(check_chunk_lists);
    check_part(check_legacy_reading_path);
  }
  std::string passed = "check passed: " + std::to_string(g_legacy_check.words.size()) + " words, " +
                       std::to_string(g_legacy.header.area_entries - 1) + " chunk-list entries\n";
  return finish_check(passed.c_str());
}

}  // namespace dicview
