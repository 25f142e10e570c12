// The entries of an import: the options that shape them, the checks that skip them, the output
// they go to, and the counts that the summary reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dicimport/problem.h"

namespace dicimport {

// The longest definition read, unpacked: far more than any converter can store in one entry. A
// longer one is skipped without being held.
inline constexpr uint64_t MaxDefinitionBytes = 1 << 20;

// What the sources without typed markup (dictd, tab-separated text) are taken to hold.
enum class MarkupChoice { guess, html, none };

struct Options {
  bool legacy = false;    // start the output with the description line
  bool synonyms = false;  // write StarDict synonyms too
  bool merge = false;     // one entry per headword
  bool description_given = false;
  std::string description;  // from --description
  std::string separator = "; ";
  MarkupChoice markup = MarkupChoice::guess;
};

// How a source writes its definitions, learned from its start: HTML, and the column at which it
// wraps its prose.
struct SourceStyle {
  bool html = false;
  uint32_t wrap_width = 0;  // 0: its lines are not wrapped
};

enum SkipReason {
  skip_hash_in_headword,
  skip_line_break_in_headword,
  skip_empty_headword,
  skip_empty_translation,
  skip_no_tab,
  skip_too_long,
  skip_reason_count
};

// How the summary names each reason.
extern const char* const SkipReasonNames[skip_reason_count];

struct MergedEntry {
  std::string word;
  std::string translation;
};

// Receives the output's bytes, in order, a block at a time.
using OutputWriter = std::function<void(std::string_view bytes)>;

struct Import {
  Options options;
  OutputWriter write;       // where the output goes
  std::string description;  // the source's own short name, if it has one
  SourceStyle style;
  std::string pending;              // output not yet handed to `write`
  std::vector<MergedEntry> merged;  // the entries, when merging
  std::unordered_map<std::string, size_t> merged_by_word;
  uint64_t read = 0;  // every entry of the source, metadata and synonyms included
  uint64_t metadata = 0;
  uint64_t synonyms = 0;
  uint64_t written = 0;  // entries in the output
  uint64_t joined = 0;   // entries joined into an earlier one with the same headword
  uint64_t skipped[skip_reason_count] = {};
  uint64_t foreign_bytes = 0;    // bytes that are not UTF-8, read as Windows-1252
  uint64_t foreign_entries = 0;  // entries with such bytes
  std::string word;              // scratch space of add_entry
  std::string translation;
  std::string scratch;
};

// Starts the output: with --legacy, the description line (the one given, the source's own short
// name, or `fallback_name`, the file's name).
void begin_output(Import& import, const std::string& fallback_name);

// Counts a metadata entry of the source, which is not written.
void count_metadata(Import& import);

// Skips the entry when its line itself is unusable.
void skip_line(Import& import, SkipReason reason, const Place& place);

// Skips an entry whose definition is longer than MaxDefinitionBytes (`length` bytes unpacked, 0
// when it was not counted).
void skip_long_definition(Import& import, std::string_view headword, uint64_t length, const Place& place);

// `text` as valid UTF-8: `text` itself when it is, otherwise `decoded` holding it with each byte
// that is not UTF-8 read as its Windows-1252 character, and a warning that names the entry at
// `place` (`what` of the headword `word`: "the definition of \"x\"", "the headword") and the byte.
std::string_view as_utf8(Import& import, std::string_view text, std::string& decoded, const Place& place,
                         const char* what, std::string_view word = {});

// Adds one entry: `headword` and `definition` are valid UTF-8, the definition's line breaks are
// line ends ('\n'); the translation begins at `start` of the definition's first line. The
// translation is the definition on one line; an entry that cannot be written is skipped with a
// warning and counted by its reason. Written entries are composed (NFC).
void add_entry(Import& import, std::string_view headword, std::string_view definition, const Place& place,
               size_t start = 0);

// Hands the rest of the output to `write`: what is pending, and with --merge every entry.
void finish_output(Import& import);

}  // namespace dicimport
