// Learning how a source writes its definitions from the first of them: HTML or plain text, and
// prose wrapped at a column or one line per sense.
#include "dicimport/source_style.h"

namespace dicimport {

void survey_definition(StyleSurvey& survey, std::string_view definition) {
  survey_markup(survey.markup, definition);
  survey_lines(survey.wrap, definition);
  survey.bytes += definition.size();
}

void settle_style(Import& import, const StyleSurvey& survey) {
  MarkupChoice choice = import.options.markup;
  import.style.html = choice == MarkupChoice::html || (choice == MarkupChoice::guess && mostly_html(survey.markup));
  import.style.wrap_width = import.style.html ? 0 : wrap_width(survey.wrap);
}

}  // namespace dicimport
