// Substring compression: the SubstitutionTable of frequent 2- and 3-byte substrings of the words,
// and the one-byte substitution codes 127 + i that stand for entry i in stored word texts.
#include "substitution.h"

#include <algorithm>
#include <cstring>

#include "run_state.h"
#include "string_pool.h"

SubstitutionTable g_substitutions;

// A substring occurs often enough to be chosen from this many occurrences on.
static constexpr int32_t MinSelectableCount = 3;
// A word sharing fewer leading bytes than this with the word before it is counted in full.
static constexpr int MinSkippedPrefix = 4;

int substring_bucket(const uint8_t* bytes, int length) {
  uint32_t h = 0;
  for (int i = 0; i < length; ++i) h = h * 63 + bytes[i];
  return static_cast<int>(h % SubstringBuckets);
}

void count_substring(SubstringCounter& counter, const uint8_t* text, int length) {
  SubstringCount*& head = counter.buckets[static_cast<size_t>(substring_bucket(text, length))];
  for (SubstringCount* node = head; node != nullptr; node = node->next) {
    if (node->length == length && std::memcmp(node->text, text, static_cast<size_t>(length)) == 0) {
      node->count += 1;
      node->gain = (node->length - 1) * node->count;
      return;
    }
  }
  head = &counter.nodes.emplace_back(SubstringCount{text, length, 1, length - 1, false, head});
}

void count_word_substrings(SubstringCounter& counter) {
  // The previous word, carried across indexes; the very first word meets an empty one.
  uint8_t previous[256] = {};
  for (const std::vector<WordEntry>& index : g_word_indexes) {
    for (const WordEntry& entry : index) {
      int length = entry.length;
      int shared = 0;
      while (shared < length && entry.text[shared] == previous[shared]) shared += 1;
      int start = shared >= MinSkippedPrefix ? shared : 0;
      for (int s = start; s <= length - 2; ++s) count_substring(counter, entry.text + s, 2);
      for (int s = start; s <= length - 3; ++s) count_substring(counter, entry.text + s, 3);
      std::memcpy(previous, entry.text, static_cast<size_t>(length) + 1);
    }
  }
}

// Number of selection passes. A word byte from 127 up would read back as a substitution code if
// the table reached it, so the table stops below the smallest such byte in any loaded word.
static int selection_passes() {
  int passes = MaxSubstitutions;
  for (const std::vector<WordEntry>& index : g_word_indexes) {
    for (const WordEntry& entry : index) {
      for (int i = 0; i < entry.length; ++i) {
        uint8_t b = entry.text[i];
        if (b >= FirstSubstitutionCode && b <= LastSubstitutionCode) passes = std::min(passes, b - FirstSubstitutionCode);
      }
    }
  }
  return passes;
}

// Each pass takes the unselected substring of at least 3 occurrences with the largest gain; of
// equal gains the first met in bucket order wins.
static void select_substrings(SubstringCounter& counter, int passes, SubstringCount* chosen[]) {
  for (int pass = 0; pass < passes; ++pass) {
    SubstringCount* best = nullptr;
    for (SubstringCount* head : counter.buckets) {
      for (SubstringCount* node = head; node != nullptr; node = node->next) {
        if (node->count >= MinSelectableCount && !node->selected && (best == nullptr || node->gain > best->gain)) {
          best = node;
        }
      }
    }
    if (best == nullptr) return;
    best->selected = true;
    chosen[pass] = best;
    g_substitutions.count = pass + 1;
  }
}

void build_substitution_table() {
  SubstringCounter counter;
  count_word_substrings(counter);
  SubstringCount* chosen[MaxSubstitutions] = {};
  select_substrings(counter, selection_passes(), chosen);

  // 3-byte entries first; each length keeps its order of selection.
  std::stable_sort(chosen, chosen + g_substitutions.count,
                   [](const SubstringCount* a, const SubstringCount* b) { return a->length > b->length; });
  // The table keeps its own bytes: compression rewrites the word texts the counter points into.
  for (int i = 0; i < g_substitutions.count; ++i) {
    int32_t length = chosen[i]->length;
    g_substitutions.entries[i] = {pool_store(chosen[i]->text, static_cast<size_t>(length)), length};
  }
}

void apply_substitutions(WordEntry& entry, int start) {
  uint8_t* text = entry.text;
  int32_t length = entry.length;
  for (int32_t p = start; p < length - 1; ++p) {
    for (int i = 0; i < g_substitutions.count; ++i) {
      const Substitution& substitution = g_substitutions.entries[i];
      int32_t n = substitution.length;
      if (n > length - p || std::memcmp(text + p, substitution.bytes, static_cast<size_t>(n)) != 0) continue;
      text[p] = static_cast<uint8_t>(FirstSubstitutionCode + i);
      // The rest of the text, terminator included, follows the code.
      std::memmove(text + p + 1, text + p + n, static_cast<size_t>(length - p - n) + 1);
      length -= n - 1;
      g_stats.bytes_saved += n - 1;
      break;
    }
  }
  entry.length = length;
}
