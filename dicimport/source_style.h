// Learning how a source writes its definitions from the first of them: HTML or plain text, and
// prose wrapped at a column or one line per sense.
#pragma once

#include <string_view>

#include "dicimport/entries.h"
#include "dicimport/line_joining.h"
#include "dicimport/markup.h"

namespace dicimport {

// The definition text studied at most: enough entries for the guess, little time.
inline constexpr size_t StyleSampleBytes = 4 << 20;

struct StyleSurvey {
  MarkupSurvey markup;
  WrapSurvey wrap;
  size_t bytes = 0;  // definition text surveyed
};

// Adds one definition (valid UTF-8 or not: only its tags and line lengths count).
void survey_definition(StyleSurvey& survey, std::string_view definition);

// Sets the import's style: HTML as --markup says, or when most definitions use it; the wrap width
// of plain text (HTML's line ends are blanks already).
void settle_style(Import& import, const StyleSurvey& survey);

}  // namespace dicimport
