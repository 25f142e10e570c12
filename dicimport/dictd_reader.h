// Reading a dictd database: the index of headwords with the places of their definitions, and
// the data file that holds the definitions.
#pragma once

#include <string>
#include <string_view>

#include "dicimport/data_file.h"
#include "dicimport/entries.h"
#include "dicimport/source_file.h"

namespace dicimport {

struct DictdSource {
  const RawFile* index;  // read a line at a time
  DataFile* data;        // unpacked where the index points
};

// Whether `bytes` (the start of a file) begin like a dictd index: a line of a headword, an offset
// and a length separated by tabs, the numbers in the index's 64-digit alphabet.
bool looks_like_dictd_index(std::string_view bytes);

// The database's short name: the definition of its 00-database-short entry (the last one), without
// the line that repeats the headword; empty when it has none.
std::string read_dictd_description(const DictdSource& source, Import& import);

// Writes every entry of the database. The start of the index tells whether the definitions are
// HTML and whether their prose is wrapped (see SourceStyle).
void read_dictd(const DictdSource& source, Import& import);

}  // namespace dicimport
