// The fit's choice of entries for convert. An entry is kept when what it costs at the current
// prices (record bytes times the price of its word container's bytes, translation bytes times the
// price of translation bytes) is at most one entry's worth; each price is the lowest at which its
// budget holds. Within a price, the entries of one record size are kept shortest translation
// first, so an index is a few groups of sorted lengths and a price is tried in a few binary
// searches, not a pass over the entries.
#include "dicfit/selection.h"

#include <algorithm>
#include <cmath>

namespace dicfit {

namespace {

constexpr int RecordSizes = MaxWordRecordSize + 1;

// Steps of each search for a price, and the range of a translation price searched on a
// logarithmic scale (a record or translation takes at least one byte: at a price of 1 nothing is
// kept but entries of one-byte translations and no record price).
constexpr int PriceSteps = 22;
constexpr double LowestPrice = 1e-12;

struct Prices {
  double record = 0;       // per byte of word record
  double translation = 0;  // per byte of translation
};

// The record and translation bytes of the entries kept.
struct Usage {
  int64_t records = 0;
  int64_t translations = 0;
};

// The unlisted entries of one index, by record size, each group shortest translation first.
struct IndexGroups {
  std::vector<uint32_t> entries[RecordSizes];
  std::vector<int32_t> lengths[RecordSizes];  // their translations' lengths
  std::vector<int64_t> sums[RecordSizes];     // sums[r][k]: the lengths of the first k
  std::vector<int> sizes;                     // the record sizes that have entries
};

// The entries of group `r` kept at `prices`: a number of its first ones.
size_t kept_in_group(const IndexGroups& groups, int r, const Prices& prices) {
  const std::vector<int32_t>& lengths = groups.lengths[r];
  if (lengths.empty()) return 0;
  double room = 1 - prices.record * r;
  if (room < 0) return 0;
  if (prices.translation <= 0) return lengths.size();
  double longest = room / prices.translation;
  if (longest >= lengths.back()) return lengths.size();
  return static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), static_cast<int32_t>(longest)) -
                             lengths.begin());
}

Usage usage_at(const IndexGroups& groups, const Prices& prices) {
  Usage usage;
  for (int r : groups.sizes) {
    size_t kept = kept_in_group(groups, r, prices);
    usage.records += static_cast<int64_t>(kept) * r;
    usage.translations += groups.sums[r][kept];
  }
  return usage;
}

// The lowest record price at which the kept records take at most `budget` bytes, the translation
// price being `translation`.
Prices fit_record_price(const IndexGroups& groups, double translation, int64_t budget) {
  Prices prices{0, translation};
  if (usage_at(groups, prices).records <= budget) return prices;
  double low = 0;
  double high = 1;  // no record is kept at 1: records take at least 3 bytes
  for (int step = 0; step < PriceSteps; ++step) {
    prices.record = (low + high) / 2;
    (usage_at(groups, prices).records <= budget ? high : low) = prices.record;
  }
  prices.record = high;
  return prices;
}

// The lowest translation price at which the index's translations take at most
// `translation_budget` bytes, its records held to `record_budget`.
double index_translation_price(const IndexGroups& groups, int64_t record_budget, int64_t translation_budget) {
  if (usage_at(groups, fit_record_price(groups, 0, record_budget)).translations <= translation_budget) return 0;
  double low = LowestPrice;
  double high = 1;
  for (int step = 0; step < PriceSteps; ++step) {
    double middle = std::sqrt(low * high);
    bool holds = usage_at(groups, fit_record_price(groups, middle, record_budget)).translations <= translation_budget;
    (holds ? high : low) = middle;
  }
  return high;
}

struct IndexState {
  IndexGroups groups;
  int64_t record_budget = 0;
  int64_t translation_budget = 0;
  double own_price = 0;  // the translation price its own translation budget needs
  Prices prices;
  size_t kept[RecordSizes] = {};
  Usage usage;
};

// The prices of an index when translations in all cost `global` a byte.
Prices index_prices(const IndexState& state, double global) {
  return fit_record_price(state.groups, std::max(global, state.own_price), state.record_budget);
}

// Keeps, beyond what the prices keep, the cheapest further entries of each group while every
// budget holds: what equal costs and the prices' last steps leave unused.
void fill_rest(IndexState& state, int64_t& translations_left) {
  bool open[RecordSizes];
  for (int r = 0; r < RecordSizes; ++r) open[r] = state.kept[r] < state.groups.lengths[r].size();
  for (;;) {
    int best = -1;
    double best_cost = 0;
    for (int r = 0; r < RecordSizes; ++r) {
      if (!open[r]) continue;
      int32_t length = state.groups.lengths[r][state.kept[r]];
      double cost = state.prices.record * r + state.prices.translation * length;
      if (best < 0 || cost < best_cost) {
        best = r;
        best_cost = cost;
      }
    }
    if (best < 0) return;
    int32_t length = state.groups.lengths[best][state.kept[best]];
    if (state.usage.records + best > state.record_budget ||
        state.usage.translations + length > state.translation_budget || length > translations_left) {
      open[best] = false;  // the group's next entries take as many record bytes and longer translations
      continue;
    }
    state.kept[best] += 1;
    if (state.kept[best] == state.groups.lengths[best].size()) open[best] = false;
    state.usage.records += best;
    state.usage.translations += length;
    translations_left -= length;
  }
}

// Takes the listed entries in the order of their ranks, each that still fits; the others get the
// resource that refused them. Lowers the budgets by what they take.
void take_listed(const FitEntries& entries, IndexState* states, int64_t& translations_left,
                 std::vector<Choice>& choices) {
  std::vector<uint32_t> listed;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].rank != Unlisted) listed.push_back(static_cast<uint32_t>(e));
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [&](uint32_t a, uint32_t b) { return entries[a].rank < entries[b].rank; });
  for (uint32_t e : listed) {
    const FitEntry& entry = entries[e];
    IndexState& state = states[entry.index];
    if (entry.record > state.record_budget) {
      choices[e] = Choice::records;
    } else if (entry.translation > state.translation_budget) {
      choices[e] = Choice::index_translations;
    } else if (entry.translation > translations_left) {
      choices[e] = Choice::translations;
    } else {
      choices[e] = Choice::kept;
      state.record_budget -= entry.record;
      state.translation_budget -= entry.translation;
      translations_left -= entry.translation;
    }
  }
}

void group_unlisted(const FitEntries& entries, IndexState* states) {
  // The unlisted entries in the order of their translations' lengths (a counting sort: lengths are
  // below 2^14), so that each group receives its entries shortest first.
  std::vector<uint32_t> starts(MaxTranslationLength + 2, 0);
  for (const FitEntry& entry : entries) {
    if (entry.rank == Unlisted)
      starts[static_cast<size_t>(std::clamp(entry.translation, 0, MaxTranslationLength)) + 1] += 1;
  }
  for (size_t length = 1; length < starts.size(); ++length) starts[length] += starts[length - 1];
  std::vector<uint32_t> order(starts.back());
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].rank != Unlisted) continue;
    order[starts[static_cast<size_t>(std::clamp(entries[e].translation, 0, MaxTranslationLength))]++] =
        static_cast<uint32_t>(e);
  }
  for (uint32_t e : order) {
    const FitEntry& entry = entries[e];
    int r = std::clamp(entry.record, 0, RecordSizes - 1);
    IndexGroups& groups = states[entry.index].groups;
    if (groups.entries[r].empty()) {
      groups.sizes.push_back(r);
      groups.sums[r].assign(1, 0);
    }
    groups.entries[r].push_back(e);
    groups.lengths[r].push_back(entry.translation);
    groups.sums[r].push_back(groups.sums[r].back() + entry.translation);
  }
}

// Translation bytes of all indexes at the global price `global`.
int64_t translations_at(const IndexState* states, double global) {
  int64_t total = 0;
  for (int index = 0; index < IndexCount; ++index) {
    total += usage_at(states[index].groups, index_prices(states[index], global)).translations;
  }
  return total;
}

// The lowest global translation price at which all translations take at most `budget` bytes.
double global_translation_price(const IndexState* states, int64_t budget) {
  if (translations_at(states, 0) <= budget) return 0;
  double low = LowestPrice;
  double high = 1;
  for (int step = 0; step < PriceSteps; ++step) {
    double middle = std::sqrt(low * high);
    (translations_at(states, middle) <= budget ? high : low) = middle;
  }
  return high;
}

// What limits an entry the prices leave out: the larger share of its cost.
Choice limiting(const IndexState& state, double global, const FitEntry& entry) {
  double record = state.prices.record * entry.record;
  double translation = state.prices.translation * entry.translation;
  if (record >= translation) return Choice::records;
  return state.own_price > global ? Choice::index_translations : Choice::translations;
}

}  // namespace

std::vector<Choice> choose_entries(const FitEntries& entries, const FitBudgets& budgets) {
  std::vector<Choice> choices(entries.size(), Choice::records);
  std::vector<IndexState> states(IndexCount);
  for (int index = 0; index < IndexCount; ++index) {
    states[index].record_budget = budgets.records[index];
    states[index].translation_budget = budgets.index_translations[index];
  }
  int64_t translations_left = budgets.translations;
  take_listed(entries, states.data(), translations_left, choices);
  group_unlisted(entries, states.data());
  for (IndexState& state : states) {
    state.own_price = index_translation_price(state.groups, state.record_budget, state.translation_budget);
  }
  double global = global_translation_price(states.data(), translations_left);
  for (IndexState& state : states) {
    state.prices = index_prices(state, global);
    for (int r = 0; r < RecordSizes; ++r) state.kept[r] = kept_in_group(state.groups, r, state.prices);
    state.usage = usage_at(state.groups, state.prices);
    translations_left -= state.usage.translations;
  }
  for (IndexState& state : states) fill_rest(state, translations_left);
  for (IndexState& state : states) {
    for (int r = 0; r < RecordSizes; ++r) {
      const std::vector<uint32_t>& group = state.groups.entries[r];
      for (size_t k = 0; k < group.size(); ++k) {
        choices[group[k]] = k < state.kept[r] ? Choice::kept : limiting(state, global, entries[group[k]]);
      }
    }
  }
  return choices;
}

}  // namespace dicfit
