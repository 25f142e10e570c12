// The priority list of a fit: words most important first, as a frequency list or as lines of
// word<TAB>number; entries whose word is not listed are dropped first, then the least important.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/decode.h"

namespace dicfit {

// Rank of a word that the list does not hold: dropped before every listed one.
inline constexpr int64_t Unlisted = std::numeric_limits<int64_t>::max();

struct PriorityList {
  std::vector<std::string> words;  // UTF-8, most important first
};

// Reads the list; false (errno set) when the file cannot be read. Lines of word<TAB>number are
// ordered by the number, highest first; the words of other lines keep their place after them.
bool read_priority_list(const std::string& path, PriorityList& list);

// The rank (0 most important) of each listed word in the internal code of a loaded dictionary:
// decoded with a copy of its special characters, so that its codes match.
std::unordered_map<std::string, int64_t> internal_ranks(const PriorityList& list, const SpecialCharacters& specials);

}  // namespace dicfit
