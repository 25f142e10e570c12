// Reading tab-separated text: one headword<TAB>definition line per entry.
#pragma once

#include <string>
#include <string_view>

#include "dicimport/entries.h"

namespace dicimport {

// Reads every line of `text` (the file `name`): `##` lines are metadata (`##name` gives the
// description); a headword's alternatives are separated by '|'; the definition's escapes \n,
// \t and \\ are decoded; a file whose definitions use HTML has HTML's tags removed.
void read_tab_text(std::string_view text, const std::string& name, Import& import);

}  // namespace dicimport
