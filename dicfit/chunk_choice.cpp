// The rounds of the fit's choice for convert. The choice (selection.h) keeps the entries that cost
// least in the resources that limit them; convert's own phases build each choice and measure it,
// since prefix sharing, the substitution table and the key index make a record's size depend on
// what else is kept; the costs learned correct the next choice, and a last repair drops what still
// goes over.
#include "dicfit/chunk_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "dicfit/selection.h"

namespace dicfit {

using convert::Limit;
using convert::WordEntry;

// Builds of a choice whose measured costs correct the next one; choices of translations checked
// against their exact packing within one round; repair rounds before giving up.
static constexpr int ChoiceRounds = 5;
static constexpr int TranslationRounds = 6;
static constexpr int MaxRepairs = 200;

// The reason for an entry that the choice leaves out.
static DropReason choice_reason(Choice choice, int index) {
  switch (choice) {
    case Choice::kept:
      return {};
    case Choice::records:
      return {Drop::word_container, static_cast<uint32_t>(index)};
    case Choice::index_translations:
      return {Drop::index_translations, static_cast<uint32_t>(index)};
    case Choice::translations:
      return {Drop::translations};
  }
  return {};
}

static size_t kept_count(const std::vector<Choice>& choices) {
  return static_cast<size_t>(std::count(choices.begin(), choices.end(), Choice::kept));
}

// Translations an index may take and all may take, in bytes, before the exact packing corrects
// them: what the containers hold, less half a container an index loses to the one its base
// container shares, and the room a container leaves at its end (about half a translation).
static void start_translation_budgets(const FitEntries& entries, FitBudgets& budgets) {
  int64_t bytes = 0;
  for (const FitEntry& entry : entries) bytes += entry.translation;
  int64_t average = entries.empty() ? 0 : bytes / static_cast<int64_t>(entries.size());
  int64_t per_container = MaxContainerSize - average / 2;
  for (int64_t& budget : budgets.index_translations) {
    budget = static_cast<int64_t>(MaxContainerDelta) * per_container + per_container / 2;
  }
  budgets.translations = static_cast<int64_t>(MaxTranslationContainers) * per_container;
}

// Chooses within `budgets` and corrects its translation budgets by the exact packing of each
// choice: lowered by what goes past the containers, raised toward the containers left free where
// a translation budget limited the choice. Returns the choice that keeps the most and packs, or
// the last one when none packs.
static std::vector<Choice> choose_packed(const FitEntries& entries, FitBudgets& budgets) {
  std::vector<Choice> best;
  size_t best_kept = 0;
  std::vector<Choice> choices;
  for (int round = 0; round < TranslationRounds; ++round) {
    choices = choose_entries(entries, budgets);
    std::vector<char> kept(entries.size());
    bool limited[IndexCount] = {};
    bool all_limited = false;
    for (size_t e = 0; e < entries.size(); ++e) {
      kept[e] = choices[e] == Choice::kept;
      if (choices[e] == Choice::index_translations) limited[entries[e].index] = true;
      if (choices[e] == Choice::translations) all_limited = true;
    }
    TranslationPacking packing = pack_translations(entries, kept);
    bool changed = false;
    if (translations_fit(packing)) {
      if (best.empty() || kept_count(choices) > best_kept) {
        best = choices;
        best_kept = kept_count(choices);
      }
      // Raised as far as the containers' fill so far says they hold, until less than a container
      // is left.
      for (int index = 0; index < IndexCount; ++index) {
        uint32_t spans = packing.spans[index];
        if (!limited[index] || spans >= MaxContainerDelta + 1) continue;
        int64_t raised = spans == 0 ? (MaxContainerDelta + 1) * MaxContainerSize
                                    : packing.bytes[index] * (MaxContainerDelta + 1) / spans;
        if (raised <= budgets.index_translations[index]) continue;
        budgets.index_translations[index] = raised;
        changed = true;
      }
      if (all_limited && packing.free_bytes >= MaxContainerSize) {
        int64_t capacity = static_cast<int64_t>(MaxTranslationContainers) * MaxContainerSize;
        int64_t filled = std::accumulate(packing.bytes, packing.bytes + IndexCount, int64_t{0});
        budgets.translations = filled * capacity / std::max<int64_t>(1, capacity - packing.free_bytes);
        changed = true;
      }
    } else {
      int64_t total = 0;
      for (int index = 0; index < IndexCount; ++index) {
        total += packing.bytes[index];
        if (packing.index_excess[index] == 0) continue;
        budgets.index_translations[index] = packing.bytes[index] - packing.index_excess[index];
        changed = true;
      }
      if (packing.excess > 0) {
        budgets.translations = total - packing.excess;
        changed = true;
      }
    }
    if (!changed) break;
  }
  return best.empty() ? choices : best;
}

// The entries the choice weighs: the kept lines' words in the last build (a build of every line
// the choice may keep), with their record sizes there.
static FitEntries built_entries(const std::vector<int64_t>& ranks) {
  FitEntries entries;
  for (int index = 0; index < IndexCount; ++index) {
    for (const WordEntry& word : convert::built_words(index)) {
      size_t line = line_of(word);
      entries.push_back({word.record_size, word.translation_length, ranks[line - 1], line, index});
    }
  }
  return entries;
}

// What an entry costs in its word container: what dropping it would save (its record and the
// ChunkEntries it costs, less what the next record grows when it shares its prefix with the record
// before instead). The records of a container take these costs and the prefixes that the records
// share with their neighbours (`shared_bytes` per index). Costs are measured for the entries of the last build; an entry not
// yet built among the chosen ones costs what it cost among all, grown as the built ones that
// shared as much with the record before them grew on average.
struct RecordCosts {
  std::vector<int32_t> first;   // the cost of each entry among all
  std::vector<uint8_t> shared;  // bytes each record took from the one before, among all
  std::vector<char> measured;   // measured among the chosen ones
  int64_t shared_bytes[IndexCount] = {};
};

// The costs of the entries with `kept[e]` set (every entry in the last build), into `entries`, and
// the bytes shared per index.
static void measure_costs(FitEntries& entries, const std::vector<char>& kept, const LineChoice& lines,
                          int64_t* shared_bytes) {
  std::vector<int32_t> savings[IndexCount];
  container_savings(lines, savings);
  size_t next[IndexCount] = {};
  for (int index = 0; index < IndexCount; ++index) shared_bytes[index] = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (!kept[e]) continue;
    FitEntry& entry = entries[e];
    size_t ordinal = next[entry.index]++;
    entry.record = savings[entry.index][ordinal];
    shared_bytes[entry.index] += convert::built_words(entry.index)[ordinal].record_size - entry.record;
  }
}

static RecordCosts start_costs(FitEntries& entries, const LineChoice& lines, const ChunkMeasure& all) {
  RecordCosts costs;
  size_t next[IndexCount] = {};
  std::vector<int32_t> sizes;
  for (const FitEntry& entry : entries) {
    const WordEntry& word = convert::built_words(entry.index)[next[entry.index]++];
    int length_bytes = translation_length_size(word.translation_length);
    costs.shared.push_back(static_cast<uint8_t>(std::clamp(1 + length_bytes + word.length - entry.record, 0, 255)));
    sizes.push_back(entry.record);
  }
  measure_costs(entries, std::vector<char>(entries.size(), 1), lines, costs.shared_bytes);
  // The share of a container's entries that it can hold keeps about that share of the prefixes
  // its records share: an entry costs its record, less that share of what it gives the next one.
  double share[IndexCount];
  for (int index = 0; index < IndexCount; ++index) {
    int32_t size = all.indexes[index].container_size;
    share[index] = size <= MaxContainerSize ? 1.0 : static_cast<double>(MaxContainerSize) / size;
    costs.shared_bytes[index] = std::llround(share[index] * static_cast<double>(costs.shared_bytes[index]));
  }
  for (size_t e = 0; e < entries.size(); ++e) {
    FitEntry& entry = entries[e];
    entry.record = sizes[e] - static_cast<int32_t>(std::lround(share[entry.index] * (sizes[e] - entry.record)));
    costs.first.push_back(entry.record);
  }
  costs.measured.assign(entries.size(), 0);
  return costs;
}

// Learns the costs from the last build, of the entries with `kept[e]` set, and sets those of the
// others as the built ones grew. The average growth is spread over the entries (a share of them
// takes one byte more), so that whole bytes do not round it away.
static void learn_costs(FitEntries& entries, const std::vector<char>& kept, const LineChoice& lines,
                        RecordCosts& costs) {
  constexpr int Shares = MaxLongPrefix + 2;  // shared prefixes of 0 to 14 bytes, and more
  measure_costs(entries, kept, lines, costs.shared_bytes);
  int64_t growth[Shares] = {};
  int64_t grown[Shares] = {};
  for (size_t e = 0; e < entries.size(); ++e) {
    if (!kept[e]) continue;
    costs.measured[e] = 1;
    int shared = std::min<int>(costs.shared[e], Shares - 1);
    growth[shared] += entries[e].record - costs.first[e];
    grown[shared] += 1;
  }
  for (size_t e = 0; e < entries.size(); ++e) {
    int shared = std::min<int>(costs.shared[e], Shares - 1);
    if (costs.measured[e] || grown[shared] == 0) continue;
    double mean = static_cast<double>(growth[shared]) / static_cast<double>(grown[shared]);
    double share = static_cast<double>((e * 2654435761u) >> 8 & 0xFFFF) / 65536.0;
    entries[e].record = std::max(1, costs.first[e] + static_cast<int32_t>(std::floor(mean + share)));
  }
}

// Bytes a word container whose records limited the choice may leave unused before the fit tries
// another round to fill it.
static constexpr int64_t UnusedRecordBytes = 64;

// Whether a build within every limit leaves room in a word container whose records limited the choice.
static bool room_left(const ChunkMeasure& measure, const bool* record_limited) {
  for (int index = 0; index < IndexCount; ++index) {
    if (record_limited[index] && MaxContainerSize - measure.indexes[index].container_size > UnusedRecordBytes) {
      return true;
    }
  }
  return false;
}

// Whether a build comes as close to the word containers' limit as the bytes a container may leave
// unused, on average over those whose records limited the choice (going past it in some and
// leaving room in others), and goes past no other limit.
static bool nearly_fits(const ChunkMeasure& measure, const bool* record_limited) {
  int64_t off = 0;
  int64_t limited = 0;
  for (int index = 0; index < IndexCount; ++index) {
    int32_t size = measure.indexes[index].container_size;
    if (record_limited[index]) {
      off += std::abs(size - MaxContainerSize);
      limited += 1;
    } else {
      off += std::max(0, size - MaxContainerSize);
    }
  }
  return measure.breaches.size() == breaches_of(measure.breaches, Limit::word_container_size).size() &&
         off <= UnusedRecordBytes * limited;
}

bool choose_lines(const std::vector<int64_t>& ranks, const ChunkMeasure& all, LineChoice& lines) {
  if (containers_fit(all)) return true;
  FitEntries entries = built_entries(ranks);
  RecordCosts costs = start_costs(entries, lines, all);
  FitBudgets budgets;
  start_translation_budgets(entries, budgets);
  ChunkMeasure measure = all;
  LineChoice best;
  for (int round = 0; round < ChoiceRounds; ++round) {
    for (int index = 0; index < IndexCount; ++index) {
      int64_t header = static_cast<int64_t>(word_container_header_size(measure.indexes[index].chunks));
      budgets.records[index] = MaxContainerSize - header - RecordAreaEndSize - costs.shared_bytes[index];
    }
    std::vector<Choice> choices = choose_packed(entries, budgets);
    bool record_limited[IndexCount] = {};
    for (size_t e = 0; e < entries.size(); ++e) {
      if (choices[e] == Choice::records) record_limited[entries[e].index] = true;
      lines.kept[entries[e].line - 1] = choices[e] == Choice::kept;
      lines.reasons[entries[e].line - 1] = choice_reason(choices[e], entries[e].index);
    }
    drop_for_translations(entries, lines);
    measure = build_chunk_plan(lines.kept);
    learn_costs(entries, kept_entries(entries, lines), lines, costs);
    if (containers_fit(measure)) {
      if (kept_lines(lines) > kept_lines(best)) best = lines;
      if (!room_left(measure, record_limited)) return true;
    } else if (nearly_fits(measure, record_limited)) {
      break;  // the repair drops the few entries more
    }
  }
  for (int repair = 0; repair < MaxRepairs && !containers_fit(measure); ++repair) {
    if (!drop_for_word_containers(measure, ranks, lines)) break;
    drop_for_translations(entries, lines);
    measure = build_chunk_plan(lines.kept);
  }
  if (containers_fit(measure) && kept_lines(lines) >= kept_lines(best)) return true;
  if (best.kept.empty()) return false;
  lines = std::move(best);
  return true;
}

}  // namespace dicfit
