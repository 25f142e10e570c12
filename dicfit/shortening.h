// Shortening long translations (--shorten): a translation longer than a number of bytes is cut
// at its last sense boundary within them, so that its entry stays in the fit instead of being
// dropped where the translation containers are full.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dicfit/fit_result.h"
#include "dicfit/input_text.h"

namespace dicfit {

// What separates the senses of a translation: also what dicimport writes for the line breaks of
// a definition.
inline constexpr std::string_view SenseBoundary = "; ";

// `line` (word#translation with its line end) with its translation cut before the last sense
// boundary that leaves at most `limit` bytes of it; empty when the translation is not longer than
// `limit` or no boundary leaves a part that short. The line end stays.
std::string shortened_line(std::string_view line, size_t limit);

// Shortens the translation of every input line from `first_line` on that is longer than `limit`
// bytes, into `fit.shortened`.
void shorten_translations(const InputText& input, size_t limit, size_t first_line, FitResult& fit);

}  // namespace dicfit
