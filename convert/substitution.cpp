// Substring compression: the SubstitutionTable of frequent 2- and 3-byte substrings of the words,
// and the one-byte substitution codes 127 + i that stand for entry i in stored word texts.
#include "convert/substitution.h"

#include <algorithm>
#include <cstring>

#include "convert/run_state.h"

namespace convert {

// A substring occurs often enough to be chosen from this many occurrences on.
static constexpr int32_t MinSelectableCount = 3;
// A word sharing fewer leading bytes than this with the word before it is counted in full.
static constexpr int MinSkippedPrefix = 4;

int substring_bucket(const uint8_t* bytes, int length) {
  uint32_t h = 0;
  for (int i = 0; i < length; ++i) h = h * 63 + bytes[i];
  return static_cast<int>(h % SubstringBuckets);
}

// Slot of `key` in the key table: its own, or the free one where it goes.
static SubstringCounter::KeySlot& key_slot(std::vector<SubstringCounter::KeySlot>& slots, uint32_t key) {
  size_t mask = slots.size() - 1;
  size_t i = (key * 0x9E3779B1u) >> 8 & mask;
  while (slots[i].node != nullptr && slots[i].key != key) i = (i + 1) & mask;
  return slots[i];
}

void count_substring(SubstringCounter& counter, const uint8_t* text, int length) {
  uint32_t key = substring_key(text, length);
  SubstringCounter::KeySlot& slot = key_slot(counter.by_key, key);
  if (slot.node != nullptr) {
    slot.node->count += 1;
    slot.node->gain = (length - 1) * slot.node->count;
    return;
  }
  SubstringCount*& head = counter.buckets[static_cast<size_t>(substring_bucket(text, length))];
  head = &counter.nodes.emplace_back(SubstringCount{text, length, 1, length - 1, false, head});
  slot = {key, head};
  if (counter.nodes.size() * 2 > counter.by_key.size()) {
    std::vector<SubstringCounter::KeySlot> larger(counter.by_key.size() * 2, SubstringCounter::KeySlot{0, nullptr});
    for (const SubstringCounter::KeySlot& old : counter.by_key) {
      if (old.node != nullptr) key_slot(larger, old.key) = old;
    }
    counter.by_key = std::move(larger);
  }
}

void count_word_substrings(SubstringCounter& counter) {
  // The previous word, carried across indexes; the very first word meets an empty one.
  uint8_t previous[256] = {};
  for (const WordIndex& index : g_run.word_indexes) {
    for (const WordEntry& entry : index) {
      int length = entry.length;
      int shared = shared_prefix(entry.text, length, previous);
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
  for (const WordIndex& index : g_run.word_indexes) {
    for (const WordEntry& entry : index) {
      for (int i = 0; i < entry.length; ++i) {
        uint8_t b = entry.text[i];
        if (b >= FirstSubstitutionCode && b <= LastSubstitutionCode)
          passes = std::min(passes, b - FirstSubstitutionCode);
      }
    }
  }
  return passes;
}

// Each pass takes the unselected substring of at least 3 occurrences with the largest gain; of
// equal gains the first met in bucket order wins.
static void select_substrings(SubstringCounter& counter, int passes, SubstringCount* chosen[]) {
  // The selectable substrings in bucket order, their gains side by side so that each pass reads
  // one array; a chosen one's gain becomes 0 (every selectable gain is at least 3).
  std::vector<SubstringCount*> candidates;
  std::vector<int32_t> gains;
  for (SubstringCount* head : counter.buckets) {
    for (SubstringCount* node = head; node != nullptr; node = node->next) {
      if (node->count >= MinSelectableCount && !node->selected) {
        candidates.push_back(node);
        gains.push_back(node->gain);
      }
    }
  }
  for (int pass = 0; pass < passes; ++pass) {
    size_t best = 0;
    int32_t best_gain = 0;
    for (size_t i = 0; i < gains.size(); ++i) {
      if (gains[i] > best_gain) {
        best = i;
        best_gain = gains[i];
      }
    }
    if (best_gain == 0) return;
    gains[best] = 0;
    candidates[best]->selected = true;
    chosen[pass] = candidates[best];
    g_run.substitutions.count = pass + 1;
  }
}

void build_substitution_table() {
  SubstitutionTable& table = g_run.substitutions;
  SubstringCounter counter;
  count_word_substrings(counter);
  SubstringCount* chosen[MaxSubstitutions] = {};
  select_substrings(counter, selection_passes(), chosen);

  // 3-byte entries first; each length keeps its order of selection.
  std::stable_sort(chosen, chosen + table.count,
                   [](const SubstringCount* a, const SubstringCount* b) { return a->length > b->length; });
  // The table keeps its own bytes: compression rewrites the word texts the counter points into.
  for (int i = 0; i < table.count; ++i) {
    int32_t length = chosen[i]->length;
    table.entries[i] = {pool_store(g_run.pool, chosen[i]->text, static_cast<size_t>(length)), length};
  }
  index_substitution_table();
}

void index_substitution_table() {
  SubstitutionTable& table = g_run.substitutions;
  SubstitutionLookup& lookup = table.lookup;
  lookup = {};
  // Linked from the last entry back, so that each chain runs in table order.
  for (int i = table.count - 1; i >= 0; --i) {
    const Substitution& entry = table.entries[i];
    lookup.keys[i] = substring_key(entry.bytes, entry.length);
    uint8_t& first = lookup.first_with_pair[lookup.keys[i] >> 8 & 0xFFFF];
    lookup.next_with_pair[i] = first;
    first = static_cast<uint8_t>(i + 1);
  }
}

void apply_substitutions(WordEntry& entry, int start) {
  const SubstitutionTable& table = g_run.substitutions;
  const SubstitutionLookup& lookup = table.lookup;
  uint8_t* text = entry.text;
  int32_t length = entry.length;
  for (int32_t p = start; p < length - 1; ++p) {
    uint32_t two = substring_key(text + p, 2);
    uint32_t three = p + 3 <= length ? substring_key(text + p, 3) : 0;
    for (int link = lookup.first_with_pair[two >> 8 & 0xFFFF]; link != 0; link = lookup.next_with_pair[link - 1]) {
      int i = link - 1;
      int32_t n = table.entries[i].length;
      if (lookup.keys[i] != (n == 2 ? two : three)) continue;
      text[p] = static_cast<uint8_t>(FirstSubstitutionCode + i);
      // The rest of the text, terminator included, follows the code.
      std::memmove(text + p + 1, text + p + n, static_cast<size_t>(length - p - n) + 1);
      length -= n - 1;
      g_run.stats.bytes_saved += n - 1;
      break;
    }
  }
  entry.length = length;
}

}  // namespace convert
