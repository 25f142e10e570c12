// What the text of a dictionary holds that the phone would lose or show otherwise, found in one
// pass over its lines: the characters stored as "?" by character and by script, the lines whose
// decomposed letters composing would store, the lines with letters of scripts the format does not
// store, and the letters of the file that a special character stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "dicfit/input_text.h"
#include "dicfit/options.h"
#include "dicfit/unicode_names.h"

namespace dicfit {

// One character stored as "?": how often, in how many lines, and the first of them.
struct CharacterTally {
  uint32_t code_point = 0;
  int64_t count = 0;
  int64_t lines = 0;
  size_t first_line = 0;
};

// The characters of one script group: how many, and the lines that hold them, in order.
struct ScriptTally {
  ScriptGroup group = 0;
  int64_t characters = 0;
  std::vector<size_t> lines;
};

struct TextSurvey {
  int64_t unknown = 0;                     // characters stored as "?" (bytes that are not UTF-8 included)
  std::vector<size_t> unknown_lines;       // lines holding any
  int64_t invalid_bytes = 0;               // bytes that begin no UTF-8 sequence
  std::vector<CharacterTally> characters;  // the characters stored as "?", in order of first sight
  std::vector<ScriptTally> scripts;        // the same by script group, in order of first sight
  std::vector<size_t> composable_lines;    // lines whose decomposed letters composing (NFC) would store
  std::vector<ScriptTally> lost_letters;   // letters of unstored scripts left after composing, by script
  std::vector<size_t> lost_letter_lines;   // the lines holding any
  // Special characters (folded code points) that letters of the file are folded into, with those
  // letters in order of first sight, and the special characters written as themselves.
  std::map<uint32_t, std::vector<uint32_t>> folded_from;
  std::unordered_set<uint32_t> written;
};

// Surveys the lines of `input` from `first_line` (dicpack's description line is not decoded) as
// the converter of `options` decodes them; lines are numbered as in the file. Nothing for CP1251
// input, whose bytes are all stored.
TextSurvey survey_text(const Options& options, const InputText& input, size_t first_line);

}  // namespace dicfit
