// The entries of an import: the options that shape them, the checks that skip them, and the
// counts that the summary reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dicimport/problem.h"

namespace dicimport {

struct Options {
  bool legacy = false;    // start the output with the description line
  bool synonyms = false;  // write StarDict synonyms too
  bool merge = false;     // one entry per headword
  bool description_given = false;
  std::string description;  // from --description
  std::string separator = "; ";
};

enum SkipReason {
  skip_hash_in_headword,
  skip_line_break_in_headword,
  skip_empty_headword,
  skip_empty_translation,
  skip_no_tab,
  skip_reason_count
};

// How the summary names each reason.
extern const char* const SkipReasonNames[skip_reason_count];

struct MergedEntry {
  std::string word;
  std::string translation;
};

struct Import {
  Options options;
  std::string description;          // the source's own short name, if it has one
  std::string lines;                // the word#translation lines, when not merging
  std::vector<MergedEntry> merged;  // the entries, when merging
  std::unordered_map<std::string, size_t> merged_by_word;
  uint64_t read = 0;  // every entry of the source, metadata and synonyms included
  uint64_t metadata = 0;
  uint64_t synonyms = 0;
  uint64_t written = 0;  // entries in the output
  uint64_t joined = 0;   // entries joined into an earlier one with the same headword
  uint64_t skipped[skip_reason_count] = {};
  std::string word;  // scratch space of add_entry
  std::string translation;
};

// Counts a metadata entry of the source, which is not written.
void count_metadata(Import& import);

// Skips the entry when its line itself is unusable.
void skip_line(Import& import, SkipReason reason, const Place& place);

// Adds one entry: `headword` and `definition` are valid UTF-8, the definition's line breaks are
// line ends ('\n'). The translation is the definition on one line; an entry that cannot be
// written is skipped with a warning and counted by its reason.
void add_entry(Import& import, std::string_view headword, std::string_view definition, const Place& place);

}  // namespace dicimport
