// Recognising the source's format from the contents of its files and reading it.
#pragma once

#include <string>

#include "dicimport/entries.h"

namespace dicimport {

struct SourceInfo {
  const char* format = "";    // "dictd", "StarDict" or "tab-separated text"
  std::string fallback_name;  // the file name without its extensions, for a source without a short name
};

// Reads the dictionary that `path` names (any of its files) into `import`.
SourceInfo import_source(const std::string& path, Import& import);

}  // namespace dicimport
