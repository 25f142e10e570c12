// The report's pieces on text that the phone would lose, shared by both plans: the characters
// stored as "?" by script and by character, the words without keys by script, the problems of
// decomposed letters and of letters in other scripts, and the letters of the file that a special
// character stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dicfit/input_text.h"
#include "dicfit/options.h"
#include "dicfit/text_survey.h"

namespace dicfit {

// The section "Characters stored as "?"": by script, then the commonest characters, each with how
// many, the lines and the first of them, and the remedy.
void report_unknown_characters(const TextSurvey& survey, const InputText& input);

// The words of `lines` (numbered as in the file), which have too few keys in the chosen layout, in
// groups by script, each with a remedy.
void report_keyless_words(const Options& options, const InputText& input, const std::vector<size_t>& lines);

// The problems of the text: decomposed letters that `converter` stores as "?", and letters of
// scripts that it stores as "?". Returns their number.
int report_text_problems(const TextSurvey& survey, const char* converter);

// What the special character `special` stands for when the file holds letters folded into it:
// "ń U+0144, for ŋ U+014B in the file" ("also for" when the file holds ń too); empty when it
// stands for itself alone.
std::string special_origin(const TextSurvey& survey, uint32_t special);

}  // namespace dicfit
