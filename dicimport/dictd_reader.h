// Reading a dictd database: the index of headwords with the places of their definitions, and
// the data file that holds the definitions.
#pragma once

#include <string>
#include <string_view>

#include "dicimport/entries.h"

namespace dicimport {

struct DictdSource {
  std::string index_name;  // for messages
  std::string data_name;
  std::string_view index;
  std::string_view data;  // unpacked
};

// Whether `bytes` begin like a dictd index: a line of a headword, an offset and a length
// separated by tabs, the numbers in the index's 64-digit alphabet.
bool looks_like_dictd_index(std::string_view bytes);

void read_dictd(const DictdSource& source, Import& import);

}  // namespace dicimport
