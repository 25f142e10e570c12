// Reading tab-separated text: one headword<TAB>definition line per entry.
#pragma once

#include <string>
#include <string_view>

#include "dicimport/entries.h"
#include "dicimport/source_file.h"

namespace dicimport {

// Whether `bytes` (the start of a file) may be tab-separated text: no zero byte, and a tab.
bool looks_like_tab_text(std::string_view bytes);

// The text's short name: the last `##name` line's value; empty when it has none.
std::string read_tab_description(ByteStream& text, Import& import);

// Reads every line of `text` (the file `name`): `##` lines are metadata; a headword's
// alternatives are separated by '|'; the definition's escapes \n, \t and \\ are decoded. The
// start of the text tells whether the definitions are HTML and whether their prose is wrapped
// (see SourceStyle).
void read_tab_text(ByteStream& text, const std::string& name, Import& import);

}  // namespace dicimport
