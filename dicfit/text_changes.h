// The pass over the input lines that dicfit -o makes before the fit: decomposed letters composed
// (NFC) where that stores them, and with --transliterate every character that the format would
// store as "?" spelled in characters it stores. The fit works on the changed lines, numbered as
// the input's; the report names the lines changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dicfit/input_text.h"
#include "dicfit/options.h"

namespace dicfit {

struct TextChanges {
  std::vector<size_t> composed;        // lines whose decomposed letters were composed
  std::vector<size_t> transliterated;  // lines whose characters were spelled (--transliterate)
  std::vector<size_t> han;             // lines whose Han characters were spelled
  bool words_hold_kana = false;        // some word holds Hiragana or Katakana: the text is Japanese
  int64_t unknown_left = 0;            // characters still stored as "?" after the pass
  std::vector<size_t> unknown_lines;   // the lines holding them
};

// Changes the lines of `input` from `first_line` (dicpack's description line stays as it is) into
// `changed`, and notes what it did in `changes`. Returns whether any line changed.
bool change_text(const Options& options, const InputText& input, size_t first_line, InputText& changed,
                 TextChanges& changes);

// Prints what the pass changed, and what it leaves stored as "?".
void report_text_changes(const Options& options, const TextChanges& changes);

}  // namespace dicfit
