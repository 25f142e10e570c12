// Translations on one line: the lines of a definition joined, a source's soft-wrapped prose
// rejoined into sentences, blanks collapsed and control characters removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dicimport {

// Appends `text` from its offset `start` (within its first line) to `out` as one line: runs of
// spaces and tabs made one space, blanks at either end removed, control characters removed, and
// each line end either a blank or `separator` (empty lines dropped). With `wrap_width` 0 every
// line end is the separator. Otherwise the source wraps its prose at that column, and a line
// that continues the previous one is joined with a blank: the previous line was full (the next
// line's first word would not have fitted on it), its sentence did not end, and the next line
// neither begins a numbered sense or a label ("2.", "b)", "adj 1:", "Syn:") nor starts a new
// field at another indentation (only the same indentation, the column where the previous line's
// text began after its sense number, or the hanging indentation under a paragraph's first line
// continue). A full stop ends the sentence unless a small letter follows ("F." and
// "bienfait"). A word cut after its hyphen, or a bracket or quotation mark cut from what it
// opens, is joined without the blank. A blank line, a new sense or a new field becomes the
// separator.
void append_one_line(std::string& out, std::string_view text, std::string_view separator, uint32_t wrap_width = 0,
                     size_t start = 0);

// The lengths of the lines of a source's definitions that another line follows, to learn whether
// it wraps them.
struct WrapSurvey {
  static constexpr size_t Longest = 256;  // longer lines are counted as this long
  uint64_t lines_of_length[Longest + 1] = {};
  uint64_t lines = 0;
};

void survey_lines(WrapSurvey& survey, std::string_view definition);

// The column at which the surveyed definitions are wrapped, or 0 when they are not: a width of at
// least 40 characters that many lines come close to, more than come a little less close, and
// almost none exceed, as a program that wraps text leaves them. Lines written one per sense or
// field show no such edge.
uint32_t wrap_width(const WrapSurvey& survey);

}  // namespace dicimport
