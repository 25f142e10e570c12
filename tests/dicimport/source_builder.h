// Test support: small dictd databases and StarDict dictionaries written by hand.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// `bytes` compressed as one gzip member.
std::string gzip(const std::string& bytes);

// A dictd index number: digits A-Z a-z 0-9 + /, the most significant first.
std::string dictd_number(uint64_t value);

// Writes `stem`.index and `stem`.dict (or `stem`.dict.dz, compressed) with one definition per
// headword, in order.
void write_dictd(const std::string& stem, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool compressed);

struct StardictBuild {
  std::vector<std::pair<std::string, std::string>> records;  // word and data record, in order
  std::vector<std::pair<std::string, uint32_t>> synonyms;    // synonym and the number of its word
  std::string type_sequence;                                 // sametypesequence, or empty
  std::string extra_ifo;                                     // more key=value lines for the .ifo
  int offset_bits = 32;
  bool compressed = false;  // .idx.gz and .dict.dz
  bool counts = true;       // wordcount and idxfilesize in the .ifo
};

// Writes `stem`.ifo, .idx[.gz], .dict[.dz] and, with synonyms, .syn.
void write_stardict(const std::string& stem, const StardictBuild& build);
