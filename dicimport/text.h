// Text as the output holds it: valid UTF-8, words compared without regard to case, and
// translations on one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dicimport/problem.h"

namespace dicimport {

// The line of `text` that begins at `position`, without its line feed or a carriage return before
// it; `position` moves to the start of the next line.
std::string_view next_line(std::string_view text, size_t& position);

// The offset of the first byte of `text` that does not belong to valid UTF-8, or npos.
size_t find_invalid_utf8(std::string_view text);

// Ends the import when `text` (the `what` of the entry at `place`) is not valid UTF-8.
void require_utf8(std::string_view text, const Place& place, const char* what);

// The length in bytes of the start of `line` that spells `headword` without regard to case,
// followed by the end of the line or by a character other than an ASCII letter or digit; 0 when
// `line` does not begin so. Both are valid UTF-8.
size_t headword_prefix_length(std::string_view line, std::string_view headword);

// Appends `text` to `out` as one line: its lines joined with `separator` (empty lines dropped),
// runs of spaces and tabs made one space, blanks at either end removed, control characters
// removed.
void append_one_line(std::string& out, std::string_view text, std::string_view separator);

}  // namespace dicimport
