// check for a convert output directory: the index chunk's fields and tables, the help chunk, every
// word container (header, key slots, chunk entries, word records, terminator), the translation
// containers, and that every word can be found by its keys the way the phone looks it up.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/chunk_rule.h"
#include "common/layout_choices.h"
#include "common/message.h"
#include "dicview/check_keys.h"
#include "dicview/check_report.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/key_prefix.h"

namespace dicview {

// What the check carries from one word container to the next.
struct ChunkCheckState {
  // Cleared when a container cannot be read or checked; totals that depend on every container are
  // then skipped rather than reported against partial counts.
  bool all_read = true;      // every container was read to its end
  // Set to false while a container is being read and back to true only when the read finishes, so
  // a read that stops early makes the next container start again from its own key slot 0 chunk
  // entry.
  bool cursor_valid = true;  // `cursor` follows the translations of all words so far
  // Stays false until a container has yielded a word; until then the zeroed cursor is not treated
  // as the end of earlier translations, so the slot 0 comparison and the translation container
  // length check in read_container_words are skipped.
  bool any_translation = false;
  TranslationRef cursor{};  // just past the last translation read
  // Sum of the words of all containers read, compared with the header's word count.
  uint32_t words = 0;
  // Largest number of chunk entries found in any key slot, compared with the header in
  // check_totals.
  int max_chunks_on_index = 0;
};

// A file-level global so the read and check phases share it; check_chunks resets it on each run.
static ChunkCheckState g_chunk_check;

// One word of a container as the check reads it, in storage order.
struct CheckedWord {
  DecodedWord word;
  TranslationRef translation{};
  // Set by check_words and check_reading_path, read by warn_substitution_readings, so those run in
  // that order.
  bool suspect = false;  // its keys do not fit its place in the key index
};

static std::string word_name(const DecodedWord& word) {
  return utf8_text(word.text, static_cast<size_t>(word.length), g_chunks.text);
}

static std::string keys_of(const DecodedWord& word) { return key_digits(word.keys.keys, word.keys.count); }

// The prefix of key slot `slot` of container `index`; returns its number of keys.
static int slot_prefix(int index, int slot, uint16_t prefix[LongestSlotPrefix]) {
  // `prefix` must hold LongestSlotPrefix keys: the container index supplies the first two, and
  // key_slot_prefix writes the slot's keys after ContainerKeyCount.
  prefix[0] = static_cast<uint16_t>(index_first_key(index));
  prefix[1] = static_cast<uint16_t>(index_second_key(index));
  return key_slot_prefix(slot, prefix + ContainerKeyCount);
}

static std::string slot_name(int index, int slot) {
  uint16_t prefix[LongestSlotPrefix];
  int keys = slot_prefix(index, slot, prefix);
  return std::to_string(slot) + " (keys " + key_digits(prefix, keys) + ")";
}

static void check_special_codes(const IndexHeader& header, const char* path) {
  if (header.display[0] != 0) report_problem("%s: display table entry 0 is %u, not 0\n", path, header.display[0]);
  // Allocated codes must form one run from FirstSpecialCode; after the first zero entry, each
  // later allocated code is reported on its own.
  bool unallocated_seen = false;
  for (int c = FirstSpecialCode; c < DisplayTableEntries; ++c) {
    uint16_t shown = header.display[c];
    if (shown == 0) {
      unallocated_seen = true;
      continue;
    }
    if (unallocated_seen) report_problem("%s: special code %i is allocated after an unallocated code\n", path, c);
    check_special_code(path, c, shown, header.keys[c]);
    // ё and ë both show as ë; any other character has one code.
    int same = 0;
    // The count includes code c itself, so one other code with the same character gives 2; each
    // code of a duplicated pair is reported when the loop reaches it.
    for (int d = FirstSpecialCode; d < DisplayTableEntries; ++d) same += header.display[d] == shown;
    if (same > (shown == 0xEB ? 2 : 1))
      report_problem("%s: special code %i shows U+%04X, as another code does\n", path, c, shown);
  }
}

static void check_substitution_table(const IndexHeader& header, const char* path) {
  // Entries of 3 bytes must all come before entries of 2 bytes; once a 2-byte entry is seen, every
  // later 3-byte entry is reported.
  bool two_byte_seen = false;
  for (int i = 0; i < header.substitution_count; ++i) {
    const SubstitutionEntry& entry = header.substitutions[i];
    int code = FirstSubstitutionCode + i;
    if (entry.bytes[0] == 0 || entry.bytes[1] == 0)
      report_problem("%s: substitution entry %i holds a zero byte\n", path, code);
    if (entry.length == 3 && two_byte_seen) {
      report_problem("%s: substitution entry %i has 3 bytes but follows entries of 2 bytes\n", path, code);
    }
    two_byte_seen = two_byte_seen || entry.length == 2;
    for (int j = 0; j < entry.length; ++j) {
      // A byte that falls inside the table's code range would itself be read as a substitution
      // code; if FirstSubstitutionCode were 128 and the table had 10 entries, byte 130 gives inner
      // 2 and is warned about.
      int inner = entry.bytes[j] - FirstSubstitutionCode;
      if (inner >= 0 && inner < header.substitution_count) {
        report_warning("%s: substitution entry %i holds byte %u, which is itself a substitution code\n", path, code,
                       entry.bytes[j]);
      }
    }
  }
}

static void check_index_chunk() {
  const IndexHeader& header = g_chunks.header;
  const char* path = g_chunks.index_chunk.path.c_str();
  const NamedLayout* layout = chunk_layout(header.layout_id);
  if (header.reserved != 0) report_problem("%s: byte 1 is %u, not 0\n", path, header.reserved);
  if (layout == nullptr) report_problem("%s: layout id %u names no layout\n", path, header.layout_id);
  if (header.index_keys != ContainerKeyCount) {
    report_problem("%s: byte %zu is %u, not %i\n", path, ContainerKeysOffset, header.index_keys, ContainerKeyCount);
  }
  if (header.slot_keys != LongestSlotPrefix) {
    report_problem("%s: byte %zu is %u, not %i\n", path, SlotKeysOffset, header.slot_keys, LongestSlotPrefix);
  }
  if (header.reserved_14 != 0) report_problem("%s: bytes 14 and 15 are not 0\n", path);
  // The padding is scanned only when the length fits, so the scan starts inside the description
  // area; the +1 skips the byte at DescriptionOffset before the text, and only the first nonzero
  // padding byte is reported.
  if (header.description_length > MaxDescriptionLength) {
    report_problem("%s: description length is %u, more than %zu\n", path, header.description_length,
                   MaxDescriptionLength);
  } else {
    for (size_t at = DescriptionOffset + 1 + header.description_length; at < KeyTableOffset; ++at) {
      if (g_chunks.index_chunk.bytes[at] != 0) {
        report_problem("%s: byte %zu after the description of %u bytes is not 0\n", path, at,
                       header.description_length);
        break;
      }
    }
  }
  check_special_codes(header, path);
  // The lambda tells check_layout_keys which codes are allocated special codes; it captures
  // nothing and so reads the header through g_chunks.
  check_layout_keys(path, "key table", header.keys, layout, [](int c) {
    return c >= FirstSpecialCode && c < DisplayTableEntries && g_chunks.header.display[c] != 0;
  });
  check_substitution_table(header, path);
}

static void check_help_chunk() {
  const FileBytes& help = g_chunks.help_chunk;
  const NamedLayout* layout = chunk_layout(g_chunks.header.layout_id);
  // An oversized help chunk is reported, but its ending is still compared.
  if (help.bytes.size() > MaxHelpChunkSize) {
    report_problem("%s: help chunk of %zu bytes is larger than %zu\n", help.path.c_str(), help.bytes.size(),
                   MaxHelpChunkSize);
  }
  // An unknown layout id was already reported by check_index_chunk, and without a layout there is
  // no keypad help to compare with.
  if (layout == nullptr) return;
  ByteText keypad = layout->help_text;
  // The size test comes first so the subtraction for the tail's start never wraps; the tail must
  // match the layout's keypad help byte for byte.
  if (help.bytes.size() < keypad.length ||
      std::memcmp(help.bytes.data() + help.bytes.size() - keypad.length, keypad.bytes, keypad.length) != 0) {
    report_problem("%s: help chunk does not end with the keypad help of layout %s\n", help.path.c_str(), layout->code);
  }
}

// Ordinal of the word whose record begins at `offset`, or -1.
static int word_at(const std::vector<CheckedWord>& words, size_t offset) {
  // Words are kept in storage order, so record offsets ascend and a binary search applies; an
  // offset inside or past a record gives -1.
  auto found = std::lower_bound(words.begin(), words.end(), offset,
                                [](const CheckedWord& word, size_t at) { return word.word.record.offset < at; });
  if (found == words.end() || found->word.record.offset != offset) return -1;
  return static_cast<int>(found - words.begin());
}

// Decodes every record of the container with its translation, following the translations from
// where the previous container's ended (or from slot 0's first chunk entry when that was lost).
static std::vector<CheckedWord> read_container_words(int index) {
  const FileBytes& file = g_chunks.containers[index];
  const char* path = file.path.c_str();
  // When the previous container failed, no running position is known, so reading starts at key
  // slot 0's first chunk entry, and a container without one cannot be read at all.
  bool at_entry = !g_chunk_check.cursor_valid;
  bool cursor_is_end = g_chunk_check.cursor_valid && g_chunk_check.any_translation;
  TranslationRef cursor = g_chunk_check.cursor;
  if (at_entry) {
    SlotEntries first = slot_entries(index, 0);
    if (first.begin == first.end) fatal("%s: key slot 0 has no chunk entry\n", path);
    cursor = entry_translation(index, chunk_entry_at(index, first.begin));
  }
  g_chunk_check.cursor_valid = false;

  std::vector<CheckedWord> words;
  size_t offset = header_size(index);
  WordRecord record;
  // The previous record is passed so that a record taking a prefix from the one before it can be
  // expanded.
  while (decode_word_record(index, offset, words.empty() ? nullptr : &words.back().word.record, record)) {
    CheckedWord checked;
    expand_word(record, checked.word);
    int length = record.translation_length;
    // After a fresh start the first word takes the entry's position itself; every other word's
    // position follows from the cursor and its own translation length.
    TranslationRef position = at_entry ? cursor : next_translation_position(cursor, length);
    at_entry = false;
    if (words.empty() && cursor_is_end) {
      // The container's first translation must follow the translations of the containers before
      // it; where key slot 0's first chunk entry names another place, a container before it is
      // missing or damaged, and the reading goes on from where the entry points.
      SlotEntries first = slot_entries(index, 0);
      if (first.begin != first.end) {
        TranslationRef named = entry_translation(index, chunk_entry_at(index, first.begin));
        // On a mismatch the reading goes on from where the entry points, and cursor_is_end is
        // cleared so the stale cursor is not held against the translation containers' lengths.
        if (!same_place(named, position)) {
          report_problem(
              "%s: its first translation lies in container %u at offset %u (key slot 0's first chunk entry), "
              "but the translations of the word containers before it end in container %u at offset %u: a word "
              "container before it is missing or damaged\n",
              path, named.container, named.offset, cursor.container, cursor.offset);
          position = named;
          cursor_is_end = false;
        }
      }
    }
    // When the translations move on to another container, the one they leave must be filled
    // exactly: a cursor at offset 900 of a 1000-byte container is reported; the bounds test keeps
    // the index inside the vector.
    if (cursor_is_end && position.container != cursor.container && cursor.container < g_chunks.translations.size() &&
        g_chunks.translations[cursor.container].bytes.size() != cursor.offset) {
      report_problem("%s: translation container %u is %zu bytes long, but its translations end at %u\n", path,
                     cursor.container, g_chunks.translations[cursor.container].bytes.size(), cursor.offset);
    }
    translation_bytes(position, length);
    checked.translation = position;
    cursor = {position.container, position.offset + static_cast<uint32_t>(length)};
    cursor_is_end = true;
    words.push_back(checked);
    offset = record.end;
  }
  // The byte after the records' last offset must be zero and the file must end right after these
  // two bytes.
  if (byte_at(file, offset + 1, "terminator") != 0 || file.bytes.size() != offset + 2) {
    report_problem(
        "%s: the word records end at offset %zu, but two zero bytes and the end of the file do not "
        "follow there\n",
        path, offset);
  }
  g_chunk_check.cursor = cursor;
  g_chunk_check.cursor_valid = true;
  // any_translation becomes true only once a container has yielded at least one word.
  g_chunk_check.any_translation = g_chunk_check.any_translation || !words.empty();
  return words;
}

static void check_words(int index, std::vector<CheckedWord>& words) {
  const char* path = g_chunks.containers[index].path.c_str();
  for (CheckedWord& checked : words) {
    const DecodedWord& word = checked.word;
    std::string name = word_name(word);
    size_t offset = word.record.offset;
    if (word.length > MaxWordLength) {
      report_problem("%s: word \"%s\" at offset %zu is %i bytes long, more than %i\n", path, name.c_str(), offset,
                     word.length, MaxWordLength);
    }
    // strlen stops at the first zero byte, so a result shorter than the stored length shows a zero
    // byte inside the word.
    if (std::strlen(reinterpret_cast<const char*>(word.text)) != static_cast<size_t>(word.length)) {
      report_problem("%s: word \"%s\" at offset %zu holds a zero byte\n", path, name.c_str(), offset);
    }
    // The last argument tells whether the code for '\n' has a display character allocated.
    report_unwritten_bytes(path, name, offset, word.text, static_cast<size_t>(word.length),
                           translation_bytes(checked.translation, word.record.translation_length),
                           static_cast<size_t>(word.record.translation_length),
                           g_chunks.header.display[static_cast<int>('\n')] != 0);
    if (word.record.translation_length > MaxTranslationLength) {
      report_problem("%s: word \"%s\" at offset %zu has a translation of %i bytes, more than %i\n", path, name.c_str(),
                     offset, word.record.translation_length, MaxTranslationLength);
    }
    // A length that fits one byte must use the short form, so the long form is reported for such
    // lengths.
    if (word.record.long_length_form && word.record.translation_length <= MaxOneByteTranslationLength) {
      report_problem("%s: word \"%s\" at offset %zu stores its translation length %i in two bytes\n", path,
                     name.c_str(), offset, word.record.translation_length);
    }
    if (!begins_with_index_keys(word.keys, index)) {
      report_problem("%s: word \"%s\" at offset %zu has the keys %s, which do not begin with %i%i\n", path,
                     name.c_str(), offset, keys_of(word).c_str(), index_first_key(index), index_second_key(index));
      checked.suspect = true;
    }
  }
}

// Compares every chunk entry with the word it points at, and the entries of each slot with the
// chunks that the chunk rule begins for the words' keys.
static void check_chunk_entries(int index, const std::vector<CheckedWord>& words) {
  const char* path = g_chunks.containers[index].path.c_str();
  ChunkSlotState states[SlotsPerIndex] = {};
  ChunkStatistics statistics;
  std::vector<int> expected[SlotsPerIndex];
  for (size_t i = 0; i < words.size(); ++i) {
    const KeySequence& keys = words[i].word.keys;
    // A word enters one slot for each prefix length from ContainerKeyCount up to its key count,
    // capped at LongestSlotPrefix; a word with fewer keys than ContainerKeyCount enters none.
    for (int level = ContainerKeyCount; level <= std::min(keys.count, LongestSlotPrefix); ++level) {
      int slot = key_slot(keys.keys, level);
      // Each slot keeps its own chunk rule state; words arrive in storage order, so expected[slot]
      // lists in ascending order the ordinals at which the rule begins a chunk.
      if (enter_chunk_slot(states[slot], statistics, static_cast<int32_t>(i), static_cast<uint32_t>(keys.count), level,
                           keys.keys)) {
        expected[slot].push_back(static_cast<int>(i));
      }
    }
  }

  uint32_t base = base_container(index);
  // The first word's translation must lie in the container's base translation container.
  if (!words.empty() && words[0].translation.container != base) {
    report_problem("%s: base container number is %u, but the first translation lies in container %u\n", path, base,
                   words[0].translation.container);
  }
  for (int slot = 0; slot < SlotsPerIndex; ++slot) {
    SlotEntries entries = slot_entries(index, slot);
    std::vector<int> stored;
    bool entries_sound = true;
    // Every entry's record offset must be the start of a word; stored keeps -1 for entries that
    // fail this, so its order matches the entries.
    for (size_t at = entries.begin; at < entries.end; at += ChunkEntrySize) {
      ChunkEntry entry = chunk_entry_at(index, at);
      int ordinal = word_at(words, entry.record_offset);
      stored.push_back(ordinal);
      if (ordinal < 0) {
        report_problem(
            "%s: key slot %s: chunk entry at offset %zu points at offset %u, which is not the start of a "
            "word record\n",
            path, slot_name(index, slot).c_str(), at, entry.record_offset);
        entries_sound = false;
        continue;
      }
      const CheckedWord& first = words[static_cast<size_t>(ordinal)];
      TranslationRef named = entry_translation(index, entry);
      // A chunk entry is where reading begins with no record before it, so its word must be stored
      // in full, not take a prefix from the previous record.
      if (first.word.record.prefix != 0) {
        report_problem(
            "%s: key slot %s: chunk entry at offset %zu points at word \"%s\", which takes a prefix "
            "from the record before it\n",
            path, slot_name(index, slot).c_str(), at, word_name(first.word).c_str());
        entries_sound = false;
      } else if (!same_place(named, first.translation)) {
        report_problem(
            "%s: key slot %s: chunk entry at offset %zu names the translation at container %u offset %u, "
            "but the translation of \"%s\" lies at container %u offset %u\n",
            path, slot_name(index, slot).c_str(), at, named.container, named.offset, word_name(first.word).c_str(),
            first.translation.container, first.translation.offset);
        entries_sound = false;
      }
    }
    // The maximum counts every stored entry, including entries reported as faulty.
    g_chunk_check.max_chunks_on_index = std::max(g_chunk_check.max_chunks_on_index, static_cast<int>(stored.size()));
    // Compared only when every entry was sound, so a fault already reported is not reported again;
    // equal sizes with unequal contents mean the chunks begin at other words.
    if (entries_sound && stored != expected[slot]) {
      report_problem("%s: key slot %s holds %zu chunk entries, but the keys of the words begin %zu chunks there%s\n",
                     path, slot_name(index, slot).c_str(), stored.size(), expected[slot].size(),
                     stored.size() == expected[slot].size() ? " at other words" : "");
    }
  }
}

// Reads every chunk of every slot as the phone does, and reports the words it cannot reach.
static void check_reading_path(int index, std::vector<CheckedWord>& words) {
  const char* path = g_chunks.containers[index].path.c_str();
  std::vector<uint8_t> reached(words.size(), 0);  // bit `level` set when found through that level
  std::vector<int> members[SlotsPerIndex];        // per slot, the words whose keys begin with its prefix
  for (size_t i = 0; i < words.size(); ++i) {
    const KeySequence& keys = words[i].word.keys;
    // Words whose keys do not begin with the container's keys are reported by check_words and left
    // out here.
    if (!begins_with_index_keys(keys, index)) continue;
    for (int level = ContainerKeyCount; level <= std::min(keys.count, LongestSlotPrefix); ++level) {
      // Ordinals are added in ascending order, which the upper_bound below relies on.
      members[key_slot(keys.keys, level)].push_back(static_cast<int>(i));
    }
  }
  for (int slot = 0; slot < SlotsPerIndex; ++slot) {
    uint16_t prefix[LongestSlotPrefix];
    int prefix_keys = slot_prefix(index, slot, prefix);
    for (const SlotChunk& chunk : slot_chunks(index, slot)) {
      size_t stop = chunk.stop;
      ChunkEnd end =
          read_chunk(index, chunk.entry, stop, prefix, prefix_keys, [&](const DecodedWord& word, const uint8_t*) {
            int ordinal = word_at(words, word.record.offset);
            if (ordinal >= 0) reached[static_cast<size_t>(ordinal)] |= 1 << prefix_keys;
          });
      // The chunk was cut short when a word of the prefix follows before the next chunk begins.
      int stopper = end.by_keys ? word_at(words, end.offset) : -1;
      if (stopper < 0) continue;
      auto next = std::upper_bound(members[slot].begin(), members[slot].end(), stopper);
      // Only a member of this slot that lies after the stopper and before the chunk's stop offset
      // is lost; a later one belongs to the next chunk.
      if (next == members[slot].end() || words[static_cast<size_t>(*next)].word.record.offset >= stop) continue;
      CheckedWord& cut = words[static_cast<size_t>(stopper)];
      report_problem(
          "%s: key slot %s: a chunk ends early at word \"%s\" (keys %s), so \"%s\" after it cannot be "
          "found there\n",
          path, slot_name(index, slot).c_str(), word_name(cut.word).c_str(), keys_of(cut.word).c_str(),
          word_name(words[static_cast<size_t>(*next)].word).c_str());
      cut.suspect = true;
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    const KeySequence& keys = words[i].word.keys;
    if (!begins_with_index_keys(keys, index)) continue;  // reported by check_words
    // Lists the prefix lengths from ContainerKeyCount up to the word's capped key count whose bit
    // was never set.
    std::string missing = unreached_lengths(reached[i], ContainerKeyCount, std::min(keys.count, LongestSlotPrefix));
    if (missing.empty()) continue;
    report_problem("%s: word \"%s\" (keys %s) cannot be found by its prefixes of %s keys\n", path,
                   word_name(words[i].word).c_str(), keys_of(words[i].word).c_str(), missing.c_str());
    words[i].suspect = true;
  }
}

// A word byte from 127 upward that equals a substitution code is read as that code. When such a
// word's keys do not fit its place, the byte most likely stood for itself.
static void warn_substitution_readings(int index, const std::vector<CheckedWord>& words) {
  const IndexHeader& header = g_chunks.header;
  for (const CheckedWord& checked : words) {
    // Only words already marked suspect by check_words or check_reading_path are examined.
    if (!checked.suspect) continue;
    std::string codes;
    const WordRecord& record = checked.word.record;
    for (int i = 0; i < record.stored_length; ++i) {
      int code = record.stored[i] - FirstSubstitutionCode;
      if (code < 0 || code >= header.substitution_count) continue;
      const SubstitutionEntry& entry = header.substitutions[code];
      std::string text = utf8_text(entry.bytes, static_cast<size_t>(entry.length), g_chunks.text);
      // Collects every substitution byte of the word, e.g. "130 read as "ab", 131 read as "cd"".
      codes += (codes.empty() ? "" : ", ") + std::to_string(record.stored[i]) + " read as \"" + text + "\"";
    }
    if (codes.empty()) continue;
    std::string byte_for_byte = utf8_text(record.stored, static_cast<size_t>(record.stored_length), g_chunks.text);
    report_warning(
        "%s: word \"%s\" at offset %zu holds bytes that are read as substitution codes (%s), and its "
        "keys as read (%s) do not fit its place in the key index: a byte of the word may stand for "
        "itself (read byte for byte, the word is \"%s\")\n",
        g_chunks.containers[index].path.c_str(), word_name(checked.word).c_str(), record.offset, codes.c_str(),
        keys_of(checked.word).c_str(), byte_for_byte.c_str());
  }
}

static void check_container(int index, std::vector<CheckedWord>& words) {
  const FileBytes& file = g_chunks.containers[index];
  const char* path = file.path.c_str();
  if (file.bytes.size() > static_cast<size_t>(MaxContainerSize)) {
    report_problem("%s: word container of %zu bytes is larger than %i\n", path, file.bytes.size(), MaxContainerSize);
  }
  // The slot offset table's first entry must point right after the header fields, at
  // FirstChunkEntryOffset.
  uint32_t first_slot = le16_at(file, SlotOffsetTableOffset, "key slot offset");
  if (first_slot != FirstChunkEntryOffset)
    report_problem("%s: key slot 0 begins at %u, not %zu\n", path, first_slot, FirstChunkEntryOffset);
  for (int slot = 0; slot < SlotsPerIndex; ++slot) slot_entries(index, slot);
  // An empty container is reported, but its checks still run.
  if (words.empty()) report_problem("%s: word container holds no word record\n", path);
  // The order matters: check_words and check_reading_path mark suspect words, which
  // warn_substitution_readings reads last.
  check_words(index, words);
  check_chunk_entries(index, words);
  check_reading_path(index, words);
  warn_substitution_readings(index, words);
}

static void check_totals() {
  const IndexHeader& header = g_chunks.header;
  const char* path = g_chunks.index_chunk.path.c_str();
  size_t max_container = 0, max_translation = 0;
  int containers = 0;
  for (int n = 0; n < IndexCount; ++n) {
    if (!g_chunks.has_container[n]) continue;
    containers += 1;
    max_container = std::max(max_container, g_chunks.containers[n].bytes.size());
  }
  if (containers == 0) report_problem("%s: the directory holds no word container\n", g_chunks.directory.c_str());
  for (const FileBytes& translation : g_chunks.translations) {
    max_translation = std::max(max_translation, translation.bytes.size());
    // Every translation container must hold 1 to MaxContainerSize bytes; an empty one is reported
    // as well.
    if (translation.bytes.empty() || translation.bytes.size() > static_cast<size_t>(MaxContainerSize)) {
      report_problem("%s: translation container of %zu bytes is not 1 to %i bytes long\n", translation.path.c_str(),
                     translation.bytes.size(), MaxContainerSize);
    }
  }
  if (header.max_word_container_size != max_container) {
    report_problem("%s: max word container size is %u, but the largest word container has %zu bytes\n", path,
                   header.max_word_container_size, max_container);
  }
  if (header.max_translation_container_size != max_translation) {
    report_problem("%s: max translation container size is %u, but the largest translation container has %zu bytes\n",
                   path, header.max_translation_container_size, max_translation);
  }
  // Skipped when a container was not fully read or checked, since the counted maximum could then
  // be too low.
  if (g_chunk_check.all_read && header.max_chunks_on_index != g_chunk_check.max_chunks_on_index) {
    report_problem("%s: max chunks on index is %u, but the fullest key slot holds %i chunks\n", path,
                   header.max_chunks_on_index, g_chunk_check.max_chunks_on_index);
  }
}

// The faults that explain others, reported before them: a word count that does not match the
// words of the containers, and translations that do not end where the translation containers do.
static void check_word_totals() {
  const IndexHeader& header = g_chunks.header;
  const char* path = g_chunks.index_chunk.path.c_str();
  // With a container unread, the word count and the cursor cover only part of the directory.
  if (!g_chunk_check.all_read) return;
  if (header.words != g_chunk_check.words) {
    report_problem("%s: word count is %u, but the word containers hold %u words\n", path, header.words,
                   g_chunk_check.words);
  }
  TranslationRef end = g_chunk_check.cursor;
  size_t count = g_chunks.translations.size();
  // The translations must end exactly at the end of the last translation container; a mismatch in
  // container number short-circuits before the size lookup, which keeps the index in range.
  if (g_chunk_check.any_translation &&
      (end.container + 1 != count || g_chunks.translations[end.container].bytes.size() != end.offset)) {
    report_problem(
        "%s: the translations end in container %u at offset %u, but the directory holds %zu translation "
        "containers\n",
        g_chunks.directory.c_str(), end.container, end.offset, count);
  }
}

int check_chunks() {
  // Both globals are reset so that a second run does not carry counts or the cursor over from the
  // first.
  g_check = {};
  g_chunk_check = {};
  // check_part runs one part and returns whether it ran to its end, so a fault in the index or
  // help chunk does not stop the container checks.
  check_part(check_index_chunk);
  check_part(check_help_chunk);
  // First every container's words and translations are read, so that a container that cannot be
  // read, a gap in the translations and a word count that does not match come before the faults
  // they cause.
  std::vector<CheckedWord> words[IndexCount];
  bool read[IndexCount] = {};
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_chunks.has_container[index]) continue;
    read[index] = check_part([&words, index] { words[index] = read_container_words(index); });
    if (!read[index]) {
      g_chunk_check.all_read = false;
      // A failed read leaves no known end of its translations, so the next container starts from
      // its own chunk entry.
      g_chunk_check.cursor_valid = false;
    }
    // A container that failed to read adds its words only if read_container_words returned them,
    // which it did not, so it adds none.
    g_chunk_check.words += static_cast<uint32_t>(words[index].size());
  }
  check_word_totals();
  for (int index = 0; index < IndexCount; ++index) {
    if (!read[index]) continue;
    // A container whose checks stop early clears all_read, so check_totals skips the chunk maximum
    // that it would understate.
    if (!check_part([&words, index] { check_container(index, words[index]); })) g_chunk_check.all_read = false;
  }
  check_totals();
  std::string passed = "check passed: " + std::to_string(g_chunk_check.words) + " words, " +
                       std::to_string(g_chunks.translations.size()) + " translation containers\n";
  return finish_check(passed.c_str());
}

}  // namespace dicview
