// Recognising the source's format from the contents of its files and reading it.
#pragma once

#include <string>

#include "dicimport/entries.h"

namespace dicimport {

// Reads the dictionary that `path` names (any of its files) into `import`, which writes its output
// as it goes.
void import_source(const std::string& path, Import& import);

}  // namespace dicimport
