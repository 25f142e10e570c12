// Reading a StarDict dictionary: the .ifo description, the .idx word list, the .dict data
// records and the optional .syn synonym list.
#pragma once

#include <string>
#include <string_view>

#include "dicimport/entries.h"

namespace dicimport {

struct StardictSource {
  std::string ifo_name;  // for messages
  std::string idx_name;
  std::string dict_name;
  std::string syn_name;
  std::string_view ifo;
  std::string_view idx;   // unpacked
  std::string_view dict;  // unpacked
  std::string_view syn;
  bool has_syn = false;
};

// Whether `bytes` begin with the first line of a StarDict .ifo file.
bool looks_like_stardict_ifo(std::string_view bytes);

// Reads the words of the .idx with their records, and with --synonyms the .syn.
void read_stardict(const StardictSource& source, Import& import);

}  // namespace dicimport
