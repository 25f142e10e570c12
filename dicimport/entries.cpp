// The entries of an import: the checks that skip them, and merging.
#include "dicimport/entries.h"

#include "dicimport/text.h"

namespace dicimport {

const char* const SkipReasonNames[skip_reason_count] = {
    "headword with '#'", "headword with a line break", "empty headword", "empty translation", "line without a tab",
};

void count_metadata(Import& import) {
  ++import.read;
  ++import.metadata;
}

void skip_line(Import& import, SkipReason reason, const Place& place) {
  ++import.read;
  ++import.skipped[reason];
  if (reason == skip_no_tab) {
    warn_at(place, "no tab between headword and definition; line skipped (put a tab after the headword to import it)");
  }
}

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

void add_entry(Import& import, std::string_view headword, std::string_view definition, const Place& place) {
  ++import.read;
  import.word.clear();
  import.translation.clear();
  bool line_break = headword.find_first_of("\n\r") != std::string_view::npos;
  append_one_line(import.word, headword, "");
  if (line_break) return skip_entry(import, skip_line_break_in_headword, place);
  if (import.word.empty()) return skip_entry(import, skip_empty_headword, place);
  if (import.word.find('#') != std::string::npos) return skip_entry(import, skip_hash_in_headword, place);
  append_one_line(import.translation, definition, import.options.separator);
  if (import.translation.empty()) return skip_entry(import, skip_empty_translation, place);

  if (!import.options.merge) {
    import.lines.append(import.word).append(1, '#').append(import.translation).append(1, '\n');
    ++import.written;
    return;
  }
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

}  // namespace dicimport
