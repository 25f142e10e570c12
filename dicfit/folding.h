// Special characters of a dictionary: how many entries use each one, which ones are rare when
// there are more than the format holds, and folding a rare one into its base letters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/decode.h"

namespace dicfit {

// The code point that stands for ё among the special characters the decoder notes.
inline constexpr uint32_t SmallYo = 0x451;

struct SpecialUse {
  uint32_t code_point;    // as the decoder keeps it (folded; ё as U+0451)
  int64_t entries = 0;    // accepted lines that use it
  size_t first_line = 0;  // the first accepted line that uses it (0 when none)
};

// Whether each line of a plan (a convert or dicpack LineFate) is accepted, by line - 1.
template <typename LineFate>
std::vector<char> accepted_lines(const std::vector<LineFate>& fates) {
  std::vector<char> accepted(fates.size());
  for (size_t i = 0; i < fates.size(); ++i) accepted[i] = fates[i].reason == decltype(fates[i].reason)::none;
  return accepted;
}

// The special characters in order of first sight, each with its entries: `fates` holds the fate of
// every line of a plan (a convert or dicpack LineFate, with the special characters its decoding
// met), `accepted[i]` whether line i + 1 is accepted.
template <typename LineFate>
std::vector<SpecialUse> count_special_uses(const std::vector<LineFate>& fates, const std::vector<char>& accepted) {
  std::vector<SpecialUse> uses;
  std::unordered_map<uint32_t, size_t> place;
  std::vector<uint32_t> met;
  for (size_t i = 0; i < fates.size(); ++i) {
    met = fates[i].specials;
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    for (uint32_t code_point : met) {
      auto [it, added] = place.emplace(code_point, uses.size());
      if (added) uses.push_back({code_point});
      if (!accepted[i]) continue;
      SpecialUse& use = uses[it->second];
      use.entries += 1;
      if (use.first_line == 0) use.first_line = i + 1;
    }
  }
  return uses;
}

// Whether loading gave `code_point` (as the decoder keeps it) a special code.
bool has_special_code(const SpecialCharacters& specials, uint32_t code_point);

// The characters past the `limit` most used ones (ties: the first seen stays): the rare ones.
std::unordered_set<uint32_t> rare_specials(const std::vector<SpecialUse>& uses, int limit);

// `line` with every two-byte UTF-8 character whose special character is in `rare` replaced by
// its base letters (é→e, ł→l, ß→ss, ё→е).
std::string fold_line(std::string_view line, const std::unordered_set<uint32_t>& rare);

// The base letters of a special character, in UTF-8.
std::string base_letters(uint32_t code_point);

// `code_point` in UTF-8.
std::string utf8(uint32_t code_point);

}  // namespace dicfit
