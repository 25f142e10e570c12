// Recognising the source's format from the contents of its files and reading it.
#pragma once

#include <string>
#include <vector>

#include "dicimport/entries.h"

namespace dicimport {

// The files a source named by `path` may be read from: `path` and the files beside it that share
// its dictionary's name (NAME.index, NAME.dict.dz, NAME.ifo, ...).
std::vector<std::string> source_files(const std::string& path);

// Reads the dictionary that `path` names (any of its files) into `import`, which writes its output
// as it goes.
void import_source(const std::string& path, Import& import);

}  // namespace dicimport
