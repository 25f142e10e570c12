// The headword as a dictd definition spells it: the start of the definition's first line that
// matches the index headword, compared in Unicode terms.
#pragma once

#include <cstddef>
#include <string_view>

namespace dicimport {

// The length in bytes of the start of `line` that spells `headword`, or 0 when it does not begin
// so. Letters are compared by their Unicode case folding; blanks and punctuation that the line
// has and the headword lacks are the line's own spelling (indexes often squash "2-Bettzimmer" to
// "2bettzimmer"), but a headword's own punctuation must be in the line ("Aard-vark" is not
// "aardvark"). The line's word may end in marks of its own ("cfr.", "audio-", "Rom!"), and then
// must end at a word boundary: the line's end or a blank, never within a word ("Agar-agar") or
// before a comma or colon that joins more to it ("hello, world").
size_t spelled_headword_length(std::string_view line, std::string_view headword);

}  // namespace dicimport
