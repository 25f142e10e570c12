// Word records and the record loop: every word's translation stored, the word entered into the
// key index, and its record, prefix-shared and substituted, appended to its index's word container.
#pragma once

namespace convert {

// Takes the 64 word containers and runs the record loop over indexes 0 to 63, each in load order.
// Rewrites every WordEntry's text to its stored (substituted) form.
void build_word_records();

}  // namespace convert
