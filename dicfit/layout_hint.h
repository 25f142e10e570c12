// The layout hint of both plans: when many words have too few keys in the chosen layout, every
// other layout that gives most of them keys, and how those layouts differ.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dicfit/input_text.h"
#include "dicfit/options.h"

namespace dicfit {

// Prints the hint for the words of `lines` (numbered as in the file), which have too few keys in
// the chosen layout, when they are many among the `dictionary_lines`. Returns whether it did.
bool report_layout_hint(const Options& options, const InputText& input, const std::vector<size_t>& lines,
                        size_t dictionary_lines);

// "layouts s, n and t give": the other layouts that give keys to more than half the words of
// `lines`; empty when none does.
std::string layouts_giving_keys(const Options& options, const InputText& input, const std::vector<size_t>& lines);

}  // namespace dicfit
