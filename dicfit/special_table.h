// The report's table of special characters, shared by both plans: each character in the order
// of its code with its entries and an example, and which ones the fit drops or folds.
#pragma once

#include <cstddef>
#include <vector>

#include "dicfit/folding.h"
#include "dicfit/input_text.h"
#include "dicfit/text_survey.h"

namespace dicfit {

// Prints the table of `uses` (a use's first line plus `line_offset` is its line in the input)
// against the `limit` codes from `first_code`; a character that letters of the file are folded
// into says so (from `survey`).
void report_special_table(const std::vector<SpecialUse>& uses, int limit, int first_code, bool fold,
                          const InputText& input, size_t line_offset, const TextSurvey& survey);

// Prints the lines holding carriage returns that do not end a line and NUL bytes. Returns whether
// there were any.
bool report_byte_hints(const InputText& input);

}  // namespace dicfit
