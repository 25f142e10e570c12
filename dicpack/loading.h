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

// Bytes of the description line, and of one dictionary line; a longer dictionary line is
// discarded.
inline constexpr size_t DescriptionLimit = 4093;
inline constexpr size_t DictionaryLineLimit = 23999;

// One accepted `word#translation` line; kept in load order, never sorted or merged.
struct LegacyWordEntry {
  const uint8_t* word;  // internal code, the text before the first "#"; in the run's texts
  uint32_t word_length;
  uint32_t translation_length;
  const uint8_t* translation;  // internal code, everything after it; in the run's texts
  KeySequence keys;            // 1 to 10 keys, from `legacy_key_sequence`
  int64_t line;                // its line after the description (the line numbers of the warnings)
};

// Why a line after the description is not an entry. dicpack's warning names no reason; a word
// without a key stops dicpack.
enum class LineReason : uint8_t {
  none,  // the line is accepted
  line_too_long,
  no_hash,
  empty_word,
  empty_translation,
  no_key,  // the word has no key in the layout: dicpack stops here
};

// The reason as a planner names it ("empty word").
const char* line_reason_text(LineReason reason);

// What became of one line after the description in a planning run.
struct LineFate {
  LineReason reason = LineReason::none;
  std::vector<uint32_t> specials;  // its special characters, as the decoder noted them
};

// Decodes the NUL-terminated UTF-8 `raw` line into `decoded` (at least as large) with the
// special codes 128 to 191, and returns the decoded length.
size_t decode_input_line(const uint8_t* raw, uint8_t* decoded);

// Reads the description line (after a byte order mark at the very start of the input), refuses
// one that holds "#" (a planning run notes it instead), and composes the help text from it.
void read_description(LineReader& reader);

// Reads the remaining lines to the end of the input and appends the accepted ones to the run's
// entries; rejected lines are warned about and counted, and a word without a key ends the run.
// A planning run notes the fate of every line instead, and leaves a word without a key out.
void load_dictionary(LineReader& reader);

}  // namespace dicpack
