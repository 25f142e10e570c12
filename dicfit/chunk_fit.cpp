// The fit for convert: the part of the input that keeps the most entries within every limit of
// the format. The choice (selection.h) keeps the entries that cost least in the resources that
// limit them; convert's own phases build each choice and measure it, since prefix sharing, the
// substitution table and the key index make a record's size depend on what else is kept; the
// costs learned correct the next choice, and a last repair drops what still goes over.
#include "dicfit/chunk_fit.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/key_sequence.h"
#include "dicfit/drop_reason.h"
#include "dicfit/fit_entries.h"
#include "dicfit/folding.h"
#include "dicfit/selection.h"
#include "dicfit/shortening.h"

namespace dicfit {

using convert::Breach;
using convert::Limit;
using convert::WordEntry;
using convert::WordIndex;

// Builds of a choice whose measured costs correct the next one; choices of translations checked
// against their exact packing within one round; repair rounds before giving up on a loaded
// candidate; candidates loaded again before giving up.
static constexpr int ChoiceRounds = 5;
static constexpr int TranslationRounds = 6;
static constexpr int MaxRepairs = 200;
static constexpr int MaxCandidates = 8;

// The terminator that ends the record area of a word container.
static constexpr int64_t TerminatorBytes = 2;

// The lines of the largest `sizes` (bytes and line, the earlier line first among equals) whose
// bytes together reach `bytes`.
static std::vector<size_t> largest_covering(std::vector<std::pair<int32_t, size_t>> sizes, int64_t bytes) {
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<size_t> lines;
  int64_t covered = 0;
  for (const auto& size : sizes) {
    if (covered >= bytes) break;
    covered += size.first;
    lines.push_back(size.second);
  }
  return lines;
}

static size_t line_of(const WordEntry& word) { return static_cast<size_t>(word.line); }

std::vector<size_t> largest_records_covering(const Breach& breach) {
  std::vector<std::pair<int32_t, size_t>> records;
  for (const WordEntry& word : convert::built_words(index_number(breach.keys))) {
    records.push_back({word.record_size, line_of(word)});
  }
  return largest_covering(std::move(records), breach.figure - breach.allowed);
}

std::vector<size_t> longest_translations_covering(int index, int64_t bytes) {
  std::vector<std::pair<int32_t, size_t>> translations;
  for (int i = index < 0 ? 0 : index; i < (index < 0 ? IndexCount : index + 1); ++i) {
    for (const WordEntry& word : convert::built_words(i))
      translations.push_back({word.translation_length, line_of(word)});
  }
  return largest_covering(std::move(translations), bytes);
}

std::vector<const Breach*> crowded_key_slots(const ChunkMeasure& measure) {
  std::vector<const Breach*> crowded = breaches_of(measure, Limit::key_slot_chunks);
  auto place = [](const Breach* breach) {
    return std::pair(index_number(breach->keys), key_slot_number(breach->keys.keys, breach->keys.count));
  };
  std::sort(crowded.begin(), crowded.end(), [&](const Breach* a, const Breach* b) { return place(a) < place(b); });
  return crowded;
}

// The lines a fit works on: which ones it keeps and why it drops the others (by line of the loaded
// text).
struct LineChoice {
  std::vector<char> kept;
  std::vector<DropReason> reasons;

  void drop(size_t line, DropReason reason) {
    kept[line - 1] = 0;
    reasons[line - 1] = reason;
  }
};

// One entry as a candidate for dropping.
struct Candidate {
  int64_t rank;    // priority rank of its word (Unlisted first)
  int64_t weight;  // what the choice drops first: the largest
  size_t line;     // its line in the loaded text
};

// Sorts the candidates into dropping order and takes them until their weights cover `need`.
static void drop_covering(std::vector<Candidate>& candidates, int64_t need, DropReason reason, LineChoice& lines) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.weight > b.weight;
  });
  int64_t covered = 0;
  for (const Candidate& candidate : candidates) {
    if (covered >= need) break;
    if (!lines.kept[candidate.line - 1]) continue;
    lines.drop(candidate.line, reason);
    covered += candidate.weight;
  }
}

// The words of a key slot with more than 255 chunks that the fit drops: those of its smallest chunks.
static void thin_crowded_slot(const Breach& crowded, LineChoice& lines) {
  int index = index_number(crowded.keys);
  int level = crowded.keys.count;
  int slot = key_slot_number(crowded.keys.keys, level);
  const WordIndex& words = convert::built_words(index);
  std::vector<int32_t> offsets(words.size() + 1, 0);  // record offset of each word in the record area
  for (size_t k = 0; k < words.size(); ++k) offsets[k + 1] = offsets[k] + words[k].record_size;
  const std::vector<ChunkEntry>& entries = convert::built_key_slot(index, slot).chunk_entries;
  std::vector<size_t> starts;  // the ordinal that begins each chunk
  for (const ChunkEntry& entry : entries) {
    starts.push_back(static_cast<size_t>(
        std::lower_bound(offsets.begin(), offsets.end(), static_cast<int32_t>(entry.record_offset)) - offsets.begin()));
  }
  starts.push_back(words.size());
  std::vector<std::vector<size_t>> chunks(entries.size());
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    for (size_t k = starts[c]; k < starts[c + 1]; ++k) {
      if (words[k].keys.count >= level && key_slot_number(words[k].keys.keys, level) == slot) {
        chunks[c].push_back(line_of(words[k]));
      }
    }
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  uint32_t digits = 0;
  for (int i = 0; i < level; ++i) digits = digits * 10 + crowded.keys.keys[i];
  DropReason reason{Drop::key_slot_chunks, digits};
  for (size_t c = 0; c < chunks.size() - MaxChunksOnSlot; ++c) {
    for (size_t line : chunks[c]) lines.drop(line, reason);
  }
}

// The words of each index in the last build as loaded (texts before substitution), in their order.
using LoadedBuild = std::vector<const WordEntry*>[IndexCount];

static void find_loaded_words(const std::vector<char>& kept, LoadedBuild& loaded) {
  for (int index = 0; index < IndexCount; ++index) {
    loaded[index].clear();
    for (const WordEntry& word : convert::loaded_words(index)) {
      if (kept[line_of(word) - 1]) loaded[index].push_back(&word);
    }
  }
}

// What dropping the word at `ordinal` saves in its word container: its record, less what the next
// record grows when it shares its prefix with the word before instead (a record takes at most
// MaxLongPrefix bytes from the one before it).
static int64_t record_saving(const LoadedBuild& loaded, int index, size_t ordinal) {
  const WordIndex& words = convert::built_words(index);
  const std::vector<const WordEntry*>& as_loaded = loaded[index];
  int64_t saving = words[ordinal].record_size;
  if (ordinal + 1 >= words.size()) return saving;
  const WordEntry& next = *as_loaded[ordinal + 1];
  int shared_now = std::min(convert::shared_prefix(next.text, next.length, as_loaded[ordinal]->text), MaxLongPrefix);
  int shared_then =
      ordinal == 0
          ? 0
          : std::min(convert::shared_prefix(next.text, next.length, as_loaded[ordinal - 1]->text), MaxLongPrefix);
  return saving - std::max(0, shared_now - shared_then);
}

// Drops, after a build that goes past the limits of word containers or key slots, the entries that
// cover each excess: in a word container the largest records (by what dropping them saves), in a
// crowded key slot the words of its smallest chunks. Returns whether it dropped anything.
static bool drop_for_word_containers(const ChunkMeasure& measure, const std::vector<int64_t>& ranks,
                                     LineChoice& lines) {
  size_t kept_before = static_cast<size_t>(std::count(lines.kept.begin(), lines.kept.end(), 1));
  LoadedBuild loaded;
  find_loaded_words(lines.kept, loaded);
  for (const Breach* breach : breaches_of(measure, Limit::word_container_size)) {
    int index = index_number(breach->keys);
    const WordIndex& words = convert::built_words(index);
    std::vector<Candidate> records;
    for (size_t k = 0; k < words.size(); ++k) {
      size_t line = line_of(words[k]);
      records.push_back({ranks[line - 1], record_saving(loaded, index, k), line});
    }
    drop_covering(records, breach->figure - breach->allowed, {Drop::word_container, static_cast<uint32_t>(index)},
                  lines);
  }
  for (const Breach* crowded : crowded_key_slots(measure)) thin_crowded_slot(*crowded, lines);
  return static_cast<size_t>(std::count(lines.kept.begin(), lines.kept.end(), 1)) < kept_before;
}

// The entries of `entries` whose lines are kept.
static std::vector<char> kept_entries(const FitEntries& entries, const LineChoice& lines) {
  std::vector<char> kept(entries.size());
  for (size_t e = 0; e < entries.size(); ++e) kept[e] = lines.kept[entries[e].line - 1];
  return kept;
}

// Drops the longest translations until the kept ones pack into the translation containers the
// format holds: of each index past its containers, then of all. The packing is convert's own
// rule, so this needs no build.
static void drop_for_translations(const FitEntries& entries, LineChoice& lines) {
  for (;;) {
    std::vector<char> kept = kept_entries(entries, lines);
    TranslationPacking packing = pack_translations(entries, kept);
    if (translations_fit(packing)) return;
    std::vector<Candidate> by_index[IndexCount];
    std::vector<Candidate> all;
    for (size_t e = 0; e < entries.size(); ++e) {
      if (!kept[e]) continue;
      Candidate candidate{entries[e].rank, entries[e].translation, entries[e].line};
      by_index[entries[e].index].push_back(candidate);
      all.push_back(candidate);
    }
    bool index_over = false;
    for (int index = 0; index < IndexCount; ++index) {
      if (packing.index_excess[index] == 0) continue;
      drop_covering(by_index[index], packing.index_excess[index],
                    {Drop::index_translations, static_cast<uint32_t>(index)}, lines);
      index_over = true;
    }
    // Each index dropped for its own containers also frees containers in all: pack again first.
    if (!index_over) drop_covering(all, packing.excess, {Drop::translations}, lines);
  }
}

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

// What an entry costs in its word container: what dropping it would save (its record, less what
// the next record grows when it shares its prefix with the record before instead). The records of
// a container take these costs and the prefixes that the records share with their neighbours
// (`shared_bytes` per index). Costs are measured for the entries of the last build; an entry not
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
  LoadedBuild loaded;
  find_loaded_words(lines.kept, loaded);
  size_t next[IndexCount] = {};
  for (int index = 0; index < IndexCount; ++index) shared_bytes[index] = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (!kept[e]) continue;
    FitEntry& entry = entries[e];
    size_t ordinal = next[entry.index]++;
    entry.record = static_cast<int32_t>(record_saving(loaded, entry.index, ordinal));
    shared_bytes[entry.index] += convert::built_words(entry.index)[ordinal].record_size - entry.record;
  }
}

static RecordCosts start_costs(FitEntries& entries, const LineChoice& lines, const ChunkMeasure& all) {
  RecordCosts costs;
  size_t next[IndexCount] = {};
  std::vector<int32_t> sizes;
  for (const FitEntry& entry : entries) {
    const WordEntry& word = convert::built_words(entry.index)[next[entry.index]++];
    int length_bytes = word.translation_length > MaxOneByteTranslationLength ? 2 : 1;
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

static size_t kept_lines(const LineChoice& lines) {
  return static_cast<size_t>(std::count(lines.kept.begin(), lines.kept.end(), 1));
}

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
  return measure.breaches.size() == breaches_of(measure, Limit::word_container_size).size() &&
         off <= UnusedRecordBytes * limited;
}

// Chooses the lines to keep among those with `lines.kept` set (every accepted line, in the last
// build, measured as `all`): a few rounds of choosing with the costs learned from the last build
// and building the choice; then the last choice is repaired until it is within every limit, and the
// one that keeps the most of those within the limits wins. Returns whether one is.
static bool choose_lines(const std::vector<int64_t>& ranks, const ChunkMeasure& all, LineChoice& lines) {
  if (containers_fit(all)) return true;
  FitEntries entries = built_entries(ranks);
  RecordCosts costs = start_costs(entries, lines, all);
  FitBudgets budgets;
  start_translation_budgets(entries, budgets);
  ChunkMeasure measure = all;
  LineChoice best;
  for (int round = 0; round < ChoiceRounds; ++round) {
    for (int index = 0; index < IndexCount; ++index) {
      int64_t header = static_cast<int64_t>(FirstChunkEntryOffset + ChunkEntrySize * measure.indexes[index].chunks);
      budgets.records[index] = MaxContainerSize - header - TerminatorBytes - costs.shared_bytes[index];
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

// Drops (or folds) the entries that use the special characters past the 31 most used, and takes
// them from `accepted`. Returns whether the text must be loaded again: after folding, or when a
// character that stays was decoded to "?" because rarer ones took the codes first.
static bool settle_special_characters(const Options& options, const InputText& input, const ChunkPlan& plan,
                                      const std::vector<size_t>& origin, std::vector<char>& accepted, FitResult& fit) {
  std::vector<std::vector<uint32_t>> specials;
  for (const convert::LineFate& fate : plan.fates) specials.push_back(fate.specials);
  std::vector<SpecialUse> uses = count_special_uses(specials, accepted);
  std::unordered_set<uint32_t> rare = rare_specials(uses, plan.specials.limit);
  if (rare.empty()) return false;
  bool load = options.fold;
  for (const SpecialUse& use : uses) {
    if (rare.count(use.code_point) == 0 && !has_special_code(plan.specials, use.code_point)) load = true;
  }
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    if (!accepted[line - 1]) continue;
    const std::vector<uint32_t>& met = plan.fates[line - 1].specials;
    auto rare_one = std::find_if(met.begin(), met.end(), [&](uint32_t c) { return rare.count(c) != 0; });
    if (rare_one == met.end()) continue;
    size_t input_line = origin[line - 1];
    if (options.fold) {
      fit.folded[input_line] = fold_line(fitted_line(input, fit, input_line), rare);
    } else {
      fit.reasons[input_line - 1] = {Drop::rare_special_character, *rare_one};
      accepted[line - 1] = 0;
    }
  }
  return load;
}

// The priority rank of the word of every line of the loaded text (Unlisted for a word the list
// does not hold).
static std::vector<int64_t> chunk_ranks(const ChunkPlan& plan, const PriorityList* priority) {
  std::vector<int64_t> ranks(plan.fates.size(), Unlisted);
  if (priority == nullptr) return ranks;
  std::unordered_map<std::string, int64_t> by_word = internal_ranks(*priority, plan.specials);
  for (int index = 0; index < IndexCount; ++index) {
    for (const WordEntry& word : convert::loaded_words(index)) {
      auto text = reinterpret_cast<const char*>(word.text);
      auto found = by_word.find(std::string(text, static_cast<size_t>(word.length)));
      if (found != by_word.end()) ranks[line_of(word) - 1] = found->second;
    }
  }
  return ranks;
}

FitResult fit_for_convert(const Options& options, const InputText& input, ChunkPlan& plan, const PriorityList* priority,
                          ChunkMeasure& verified) {
  FitResult fit;
  fit.reasons.assign(line_count(input), DropReason{});
  if (options.shorten > 0) shorten_translations(input, static_cast<size_t>(options.shorten), 1, fit);
  std::vector<size_t> origin(line_count(input));  // input line of each line of the loaded candidate
  for (size_t line = 1; line <= origin.size(); ++line) origin[line - 1] = line;
  // The plan is of the input as it stands: a text the fit rewrote is loaded again first.
  bool load = !fit.shortened.empty();
  bool lower_bound_taken = false;
  bool over_limit[IndexCount] = {};  // the word containers over the limit when every line is kept

  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    // The plan built every accepted line of the input as it stands.
    bool built_all = !load;
    if (load) {
      std::vector<uint8_t> text = fitted_text(input, fit);
      origin.clear();
      for (size_t line = 1; line <= line_count(input); ++line) {
        if (!is_dropped(fit.reasons[line - 1])) origin.push_back(line);
      }
      if (origin.empty()) break;
      int fd = memory_file(text);
      if (fd < 0) break;
      load_chunk_plan(options, fd, plan);
      ::close(fd);
    }
    load = true;
    size_t lines = std::min(plan.fates.size(), origin.size());
    LineChoice choice{std::vector<char>(plan.fates.size(), 0), std::vector<DropReason>(plan.fates.size())};
    for (size_t line = 1; line <= lines; ++line) {
      convert::DiscardReason reason = plan.fates[line - 1].reason;
      if (reason != convert::DiscardReason::none) {
        fit.reasons[origin[line - 1] - 1] = {Drop::convert_discards, static_cast<uint32_t>(reason)};
      } else {
        choice.kept[line - 1] = 1;
      }
    }
    size_t accepted = kept_lines(choice);
    if (settle_special_characters(options, input, plan, origin, choice.kept, fit)) continue;

    ChunkMeasure all =
        built_all && kept_lines(choice) == accepted ? measure_last_build() : build_chunk_plan(choice.kept);
    if (!lower_bound_taken) {
      for (const Breach* breach : breaches_of(all, Limit::word_container_size)) {
        fit.container_lower_bound += static_cast<int64_t>(largest_records_covering(*breach).size());
        over_limit[index_number(breach->keys)] = true;
      }
      lower_bound_taken = true;
    }
    choose_lines(chunk_ranks(plan, priority), all, choice);
    for (size_t line = 1; line <= lines; ++line) {
      if (!choice.kept[line - 1] && is_dropped(choice.reasons[line - 1])) {
        fit.reasons[origin[line - 1] - 1] = choice.reasons[line - 1];
      }
    }
    for (int index = 0; index < IndexCount; ++index) {
      if (!over_limit[index]) continue;
      for (const WordEntry& word : convert::loaded_words(index)) {
        if (is_dropped(choice.reasons[line_of(word) - 1])) fit.container_drops += 1;
      }
    }

    fit.output = fitted_text(input, fit);
    if (std::none_of(fit.reasons.begin(), fit.reasons.end(), [](const DropReason& r) { return !is_dropped(r); })) {
      break;
    }
    int fd = memory_file(fit.output);
    if (fd < 0) break;
    fit.fits = convert_accepts(options, fd, verified);
    ::close(fd);
    if (fit.fits) break;
  }
  return fit;
}

}  // namespace dicfit
