// Loading the dictionary text from standard input: the description line, the decoding of every
// line into the internal code, key sequences and the accepted word entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/key_sequence.h"
#include "common/line_reader.h"
#include "common/text_pool.h"

namespace dicpack {

// One accepted `word#translation` line; kept in load order, never sorted or merged.
struct LegacyWordEntry {
  const uint8_t* word;  // internal code, the text before the first "#"; in g_legacy_texts
  uint32_t word_length;
  uint32_t translation_length;
  const uint8_t* translation;  // internal code, everything after it; in g_legacy_texts
  KeySequence keys;            // 1 to 10 keys, from `legacy_key_sequence`
};

// What became of one line after the description, for a planner (dicfit).
struct LegacyLineFate {
  const char* reason = nullptr;    // why dicpack discards it, or why it would stop; nullptr when accepted
  bool stops = false;              // dicpack would stop at this line (a word without a key)
  size_t entry = 0;                // accepted: its place in g_legacy_entries
  std::vector<uint32_t> specials;  // its special characters, as the decoder noted them
};

// The lines of a planning run after the description, in order. With a log set, loading notes each
// line here instead of warning, and goes on past a word without a key (leaving it out).
struct LegacyLoadLog {
  bool description_has_hash = false;  // dicpack would stop at the description line
  std::vector<LegacyLineFate> lines;
};

extern std::vector<LegacyWordEntry> g_legacy_entries;
extern StringPool g_legacy_texts;  // the words and translations, each NUL-terminated

// Decodes the NUL-terminated UTF-8 `raw` line into `decoded` (at least as large) with the
// special codes 128 to 191, and returns the decoded length.
size_t decode_input_line(const uint8_t* raw, uint8_t* decoded);

// Reads the description line (after a byte order mark at the very start of the input), refuses
// one that holds "#" (a planner's log notes it instead), and composes the help text from it.
void read_description(LineReader& reader);

// Reads the remaining lines to the end of the input and appends the accepted ones to
// `g_legacy_entries`; rejected lines are warned about and counted.
void load_dictionary(LineReader& reader);

}  // namespace dicpack
