// Reading a StarDict dictionary: the .ifo description, the .idx word list, the .dict data
// records and the optional .syn synonym list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dicimport/data_file.h"
#include "dicimport/entries.h"

namespace dicimport {

struct StardictSource {
  std::string ifo_name;  // for messages
  std::string idx_name;
  std::string syn_name;
  std::string_view ifo;
  std::string_view idx;  // unpacked
  DataFile* dict;        // unpacked where the .idx points
  std::string_view syn;
  bool has_syn = false;
};

// Whether `bytes` begin with the first line of a StarDict .ifo file.
bool looks_like_stardict_ifo(std::string_view bytes);

// What the .ifo file says: the short name (`bookname`, into the import's description), the
// counts, the size of the offsets and the field types.
struct IfoFields {
  uint64_t word_count = 0;
  bool has_word_count = false;
  bool has_idx_size = false;
  uint64_t idx_size = 0;
  bool has_syn_count = false;
  uint64_t syn_count = 0;
  int offset_bits = 32;
  std::string type_sequence;  // sametypesequence, empty when each field names its type
};

IfoFields read_stardict_ifo(const StardictSource& source, Import& import);

// Reads the words of the .idx with their records, and with --synonyms the .syn.
void read_stardict(const StardictSource& source, const IfoFields& fields, Import& import);

}  // namespace dicimport
