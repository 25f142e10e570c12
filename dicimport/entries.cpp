// The entries of an import: the checks that skip them, the bytes that are not UTF-8, merging, and
// the output they go to.
#include "dicimport/entries.h"

#include <cinttypes>

#include "common/utf8.h"
#include "dicimport/line_joining.h"
#include "dicimport/text.h"

namespace dicimport {

// Indexed by SkipReason and printed in this order by the summary, so each name must sit at its
// reason's value, skip_reason_count of them in all.
const char* const SkipReasonNames[skip_reason_count] = {
    "headword with '#'", "headword with a line break", "empty headword",
    "empty translation", "line without a tab",         "definition over 1 MiB",
};

// The entries with bytes that are not UTF-8 that get a warning each; the summary counts the rest.
static constexpr uint64_t ForeignByteWarnings = 10;

// The output handed to `write` at a time.
static constexpr size_t OutputBlock = 1 << 20;

// Writes nothing without --legacy. The description is the one from --description, else the
// source's own name, else fallback_name. It is normalised to NFC and left in pending, so it goes
// out with the first block of entries.
void begin_output(Import& import, const std::string& fallback_name) {
  if (!import.options.legacy) return;
  std::string description = import.options.description_given ? import.options.description
                            : import.description.empty()     ? fallback_name
                                                             : import.description;
  // A '#' in --description was already refused on the command line, but the source's own name or
  // fallback_name is checked only here.
  if (description.find('#') != std::string::npos) {
    fail(
        "the source's name \"%s\" contains '#', which the description line cannot hold; give one with "
        "--description",
        description.c_str());
  }
  make_nfc(description, import.scratch);
  import.pending.append(description).append(1, '\n');
}

// A metadata entry counts as read but is neither written nor skipped, and the summary shows it on
// its own.
void count_metadata(Import& import) {
  ++import.read;
  ++import.metadata;
}

// Used for lines rejected before an entry is built. Of the reasons, only a missing tab gets a
// warning here.
void skip_line(Import& import, SkipReason reason, const Place& place) {
  ++import.read;
  ++import.skipped[reason];
  if (reason == skip_no_tab) {
    warn_at(place, "no tab between headword and definition; line skipped (put a tab after the headword to import it)");
  }
}

void skip_long_definition(Import& import, std::string_view headword, uint64_t length, const Place& place) {
  ++import.read;
  ++import.skipped[skip_too_long];
  // A length of 0 leaves the byte count out of the warning.
  std::string size = length ? format_text(" (%" PRIu64 " bytes)", length) : "";
  warn_at(place,
          "the definition of \"%.*s\" is longer than the 1 MiB that any converter could hold in one entry%s; "
          "entry skipped (if it is needed, write it into the output as shorter entries)",
          static_cast<int>(headword.size()), headword.data(), size.c_str());
}

// Returns text itself when it is valid UTF-8. Otherwise it decodes text into decoded, reading each
// invalid byte as a Windows-1252 character, and returns a view of decoded, which must outlive the
// view. The first ten such entries warn; the eleventh warns and adds that the rest will not; from
// the twelfth on, only the counts grow.
std::string_view as_utf8(Import& import, std::string_view text, std::string& decoded, const Place& place,
                         const char* what, std::string_view word) {
  size_t first = find_invalid_utf8(text);
  if (first == std::string_view::npos) return text;
  decoded.clear();
  size_t count = append_as_utf8(decoded, text);
  import.foreign_bytes += count;
  ++import.foreign_entries;
  if (import.foreign_entries > ForeignByteWarnings + 1) return decoded;
  auto byte = static_cast<unsigned char>(text[first]);
  std::string character;
  append_utf8_code_point(character, windows_1252_character(byte));
  std::string named =
      word.empty() ? std::string(what) : format_text("%s \"%.*s\"", what, static_cast<int>(word.size()), word.data());
  // Names the one byte, or for several bytes gives their count and the first one. The byte's
  // position is counted from 1.
  std::string problem = count == 1
                            ? format_text(
                                  "holds the byte 0x%02X (its byte %zu) that is not UTF-8: read as its Windows-1252 "
                                  "character",
                                  byte, first + 1)
                            : format_text(
                                  "holds %zu bytes that are not UTF-8, the first 0x%02X (its byte %zu): read as their "
                                  "Windows-1252 characters, the first as",
                                  count, byte, first + 1);
  warn_at(place,
          "%s %s %s (U+%04X) (check the entry in the output, and correct it there if another character was meant)%s",
          named.c_str(), problem.c_str(), character.c_str(), windows_1252_character(byte),
          import.foreign_entries > ForeignByteWarnings
              ? "; further entries with such bytes are read the same way without a warning each, and the summary "
                "counts them"
              : "");
  return decoded;
}

// Counts the skip but not the read, which add_entry already counted. The warnings quote
// import.word, so it must hold the headword by now.
static void skip_entry(Import& import, SkipReason reason, const Place& place) {
  ++import.skipped[reason];
  switch (reason) {
    case skip_hash_in_headword:
      warn_at(place,
              "the headword \"%s\" contains '#', which separates word and translation in the output; entry "
              "skipped (change the headword in the source to import it)",
              import.word.c_str());
      break;
    case skip_line_break_in_headword:
      warn_at(place,
              "the headword contains a line break; entry skipped (put the headword on one line in the "
              "source to import it)");
      break;
    case skip_empty_headword:
      warn_at(place, "the headword is empty; entry skipped (give it a headword in the source to import it)");
      break;
    case skip_empty_translation:
      warn_at(place,
              "the translation of \"%s\" is empty; entry skipped (give it a text definition in the source to "
              "import it)",
              import.word.c_str());
      break;
    default:
      break;
  }
}

// Hands everything held to write in one call, then empties it.
static void write_pending(Import& import) {
  if (!import.pending.empty()) import.write(import.pending);
  import.pending.clear();
}

// Adds the line "word#translation" to the output, written out a block at a time.
static void append_output_line(Import& import, const std::string& word, const std::string& translation) {
  import.pending.append(word).append(1, '#').append(translation).append(1, '\n');
  // Lines collect until at least OutputBlock bytes are held, so a block may exceed that size by
  // one line.
  if (import.pending.size() >= OutputBlock) write_pending(import);
}

// The checks run in this order: a line break is looked for in the raw headword, because joining it
// onto one line hides it; emptiness is checked after that joining; and '#' is checked after NFC
// normalisation. The definition is joined from start on. With --merge nothing is written here. For
// example, cat/a then cat/b give one line, cat#a; b, at the end, with written 1 and joined 1.
void add_entry(Import& import, std::string_view headword, std::string_view definition, const Place& place,
               size_t start) {
  ++import.read;
  import.word.clear();
  import.translation.clear();
  bool line_break = headword.find_first_of("\n\r") != std::string_view::npos;
  append_one_line(import.word, headword, "");
  if (line_break) return skip_entry(import, skip_line_break_in_headword, place);
  if (import.word.empty()) return skip_entry(import, skip_empty_headword, place);
  make_nfc(import.word, import.scratch);
  if (import.word.find('#') != std::string::npos) return skip_entry(import, skip_hash_in_headword, place);
  append_one_line(import.translation, definition, import.options.separator, import.style.wrap_width, start);
  if (import.translation.empty()) return skip_entry(import, skip_empty_translation, place);
  make_nfc(import.translation, import.scratch);

  if (!import.options.merge) {
    append_output_line(import, import.word, import.translation);
    ++import.written;
    return;
  }
  // merged_by_word maps each word to its index in merged. try_emplace adds a word only the first
  // time it is seen, so merged keeps the order of first appearance.
  auto [found, added] = import.merged_by_word.try_emplace(import.word, import.merged.size());
  if (added) {
    import.merged.push_back({import.word, import.translation});
    ++import.written;
    return;
  }
  std::string& joined = import.merged[found->second].translation;
  joined.append(import.options.separator).append(import.translation);
  ++import.joined;
}

void finish_output(Import& import) {
  for (MergedEntry& entry : import.merged) {
    // Normalised again, because two NFC texts joined together are not always NFC where they meet.
    make_nfc(entry.translation, import.scratch);
    append_output_line(import, entry.word, entry.translation);
  }
  // Writes the last partial block, which would otherwise stay in pending.
  write_pending(import);
}

}  // namespace dicimport
