// The bytes of dicimport's sources, for the tests that write small ones by hand and the benchmark
// generator that writes large ones: a dictd database and a StarDict dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A dictd index number: digits A-Z a-z 0-9 + /, the most significant first.
std::string dictd_number(uint64_t value);

// A dictd index line: the headword, where its definition begins in the data file and how long it is.
std::string dictd_index_line(const std::string& headword, uint64_t offset, uint64_t length);

// A dictd database: the index lines and the data file, one definition per headword, in order.
struct DictdFiles {
  std::string index;
  std::string data;
};
DictdFiles dictd_files(const std::vector<std::pair<std::string, std::string>>& entries);

struct StardictBuild {
  std::vector<std::pair<std::string, std::string>> records;  // word and data record, in order
  std::vector<std::pair<std::string, uint32_t>> synonyms;    // synonym and the number of its word
  std::string type_sequence;                                 // sametypesequence, or empty
  std::string extra_ifo;                                     // more key=value lines for the .ifo
  int offset_bits = 32;
  bool compressed = false;  // .idx.gz and .dict.dz
  bool counts = true;       // wordcount and idxfilesize in the .ifo
  std::string version = "3.0.0";
  std::string book_name = "Hand-made";
};

// A StarDict dictionary: the .ifo, .idx, .dict and (with synonyms) .syn files, uncompressed.
struct StardictFiles {
  std::string ifo;
  std::string idx;
  std::string dict;
  std::string syn;
};
StardictFiles stardict_files(const StardictBuild& build);
