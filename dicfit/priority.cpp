// The priority list of a fit: words most important first, as a frequency list or as lines of
// word<TAB>number; entries whose word is not listed are dropped first, then the least important.
#include "dicfit/priority.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace dicfit {

// Lines of the form word<TAB>integer are counted and sorted ahead of all others, by count, highest
// first; the other lines keep their file order. When the file cannot be opened or a read fails,
// false is returned and `list` is left as it was.
bool read_priority_list(const std::string& path, PriorityList& list) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  struct Listed {
    std::string word;
    bool counted;
    long long count;
  };
  std::vector<Listed> listed;
  std::string line;
  bool first = true;
  while (std::getline(file, line)) {
    // Only the first line loses these three leading bytes.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    // A line whose text after the tab is not a whole integer keeps the tab in its word: "cat\t12"
    // counts 12, while "cat\tx" is the uncounted word "cat\tx".
    size_t tab = line.find('\t');
    if (tab != std::string::npos) {
      char* end = nullptr;
      long long count = std::strtoll(line.c_str() + tab + 1, &end, 10);
      if (end != line.c_str() + tab + 1 && *end == 0) {
        listed.push_back({line.substr(0, tab), true, count});
        continue;
      }
    }
    listed.push_back({line, false, 0});
  }
  if (file.bad()) return false;
  // The sort is stable, so equal counts, and all uncounted words, keep file order: "a\t3", "b",
  // "c\t9" become c, a, b.
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.counted != b.counted) return a.counted;
    return a.counted && a.count > b.count;
  });
  list.words.clear();
  for (Listed& entry : listed) list.words.push_back(std::move(entry.word));
  return true;
}

// Words are decoded with a copy of `specials` in planning mode, holding its own copy of the
// layout, so the caller's specials are left unchanged. Each word's rank is its index in the list,
// so 0 is the most important.
std::unordered_map<std::string, int64_t> internal_ranks(const PriorityList& list, const SpecialCharacters& specials) {
  std::unordered_map<std::string, int64_t> ranks;
  SpecialCharacters scratch = specials;
  LayoutTable layout = specials.layout != nullptr ? *specials.layout : LayoutTable{};
  scratch.layout = &layout;
  scratch.planning = true;
  std::vector<uint8_t> decoded;
  for (size_t i = 0; i < list.words.size(); ++i) {
    const std::string& word = list.words[i];
    // The buffer holds the word's byte count plus one zero, and only the decoded length is kept.
    decoded.assign(word.size() + 1, 0);
    size_t length = decode_utf8(scratch, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data()).length;
    std::string internal(reinterpret_cast<const char*>(decoded.data()), length);
    // The specials met are cleared after each word, so one word's specials do not carry over to
    // the next.
    scratch.met.clear();
    ranks.emplace(internal, static_cast<int64_t>(i));  // a word listed twice keeps its first place
  }
  return ranks;
}

}  // namespace dicfit
