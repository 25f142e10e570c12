// The fit for convert: the largest part of the input that convert converts, found by dropping
// (or folding) entries round after round with convert's own phases measuring each round.
#include "dicfit/chunk_fit.h"

#include <unistd.h>

#include <algorithm>

#include "common/key_sequence.h"
#include "dicfit/drop_reason.h"
#include "dicfit/folding.h"

namespace dicfit {

using convert::Breach;
using convert::Limit;
using convert::WordEntry;
using convert::WordIndex;

// Rounds of dropping on one loaded candidate, and candidates loaded again, before giving up.
static constexpr int MaxRounds = 200;
static constexpr int MaxCandidates = 8;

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

// The breach of `limit` for index `index` in a build, or nullptr.
static const Breach* index_breach(const ChunkMeasure& measure, Limit limit, int index) {
  for (const Breach& breach : measure.breaches) {
    if (breach.limit == limit && breach.keys.count == 2 && index_number(breach.keys) == index) return &breach;
  }
  return nullptr;
}

// What a build takes past the limit `limit` of the whole dictionary, or 0.
static int64_t dictionary_excess(const ChunkMeasure& measure, Limit limit) {
  std::vector<const Breach*> found = breaches_of(measure, limit);
  return found.empty() ? 0 : found[0]->figure - found[0]->allowed;
}

// One word of the last build, as a candidate for dropping.
struct Candidate {
  int64_t rank;    // priority rank of its word (Unlisted first)
  int64_t weight;  // what the default choice drops first: the largest
  size_t line;     // its line in the loaded text
};

// Sorts the candidates into dropping order and takes them until their weights cover `need`.
static void drop_covering(std::vector<Candidate>& candidates, int64_t need, DropReason reason, std::vector<char>& kept,
                          std::vector<DropReason>& reasons) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.weight > b.weight;
  });
  int64_t covered = 0;
  for (const Candidate& candidate : candidates) {
    if (covered >= need) break;
    if (!kept[candidate.line - 1]) continue;
    kept[candidate.line - 1] = 0;
    reasons[candidate.line - 1] = reason;
    covered += candidate.weight;
  }
}

// The words of a key slot with more than 255 chunks that the fit drops: those of its smallest chunks.
static void thin_crowded_slot(const Breach& crowded, std::vector<char>& kept, std::vector<DropReason>& reasons) {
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
    for (size_t line : chunks[c]) {
      kept[line - 1] = 0;
      reasons[line - 1] = reason;
    }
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

static bool translations_over(const ChunkMeasure& measure) {
  return !breaches_of(measure, Limit::translation_containers).empty() ||
         !breaches_of(measure, Limit::index_translation_containers).empty();
}

// Chooses the entries one round drops, after a build measured as `measure`. Returns false when
// nothing more can be dropped. Translations come first: dropping the longest ones also shrinks the
// word containers, so the containers are measured again before entries are dropped for them.
static bool choose_drops(const ChunkMeasure& measure, const std::vector<int64_t>& ranks, std::vector<char>& kept,
                         std::vector<DropReason>& reasons) {
  size_t kept_before = static_cast<size_t>(std::count(kept.begin(), kept.end(), 1));
  bool translations_first = translations_over(measure);
  LoadedBuild loaded;
  find_loaded_words(kept, loaded);
  std::vector<Candidate> all_translations;
  for (int index = 0; index < IndexCount; ++index) {
    const WordIndex& words = convert::built_words(index);
    std::vector<Candidate> records;
    std::vector<Candidate> translations;
    for (size_t k = 0; k < words.size(); ++k) {
      size_t line = line_of(words[k]);
      records.push_back({ranks[line - 1], record_saving(loaded, index, k), line});
      translations.push_back({ranks[line - 1], words[k].translation_length, line});
    }
    auto number = static_cast<uint32_t>(index);
    const Breach* container = index_breach(measure, Limit::word_container_size, index);
    if (container != nullptr && !translations_first) {
      drop_covering(records, container->figure - container->allowed, {Drop::word_container, number}, kept, reasons);
    }
    if (const Breach* spanned = index_breach(measure, Limit::index_translation_containers, index)) {
      drop_covering(translations, (spanned->figure - spanned->allowed) * MaxContainerSize,
                    {Drop::index_translations, number}, kept, reasons);
    }
    all_translations.insert(all_translations.end(), translations.begin(), translations.end());
  }
  if (int64_t over = dictionary_excess(measure, Limit::translation_containers); over > 0) {
    drop_covering(all_translations, over * MaxContainerSize, {Drop::translations}, kept, reasons);
  }
  if (!translations_first) {
    for (const Breach* crowded : crowded_key_slots(measure)) thin_crowded_slot(*crowded, kept, reasons);
  }
  return static_cast<size_t>(std::count(kept.begin(), kept.end(), 1)) < kept_before;
}

// Drops (or folds) the entries that use the special characters past the 31 most used.
// Returns whether anything changed.
static bool settle_special_characters(const Options& options, const InputText& input, const ChunkPlan& plan,
                                      const std::vector<size_t>& origin, const std::vector<char>& accepted,
                                      FitResult& fit) {
  std::vector<std::vector<uint32_t>> specials;
  for (const convert::LineFate& fate : plan.fates) specials.push_back(fate.specials);
  std::vector<SpecialUse> uses = count_special_uses(specials, accepted);
  std::unordered_set<uint32_t> rare = rare_specials(uses, plan.specials.limit);
  if (rare.empty()) return false;
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    if (!accepted[line - 1]) continue;
    const std::vector<uint32_t>& met = plan.fates[line - 1].specials;
    auto rare_one = std::find_if(met.begin(), met.end(), [&](uint32_t c) { return rare.count(c) != 0; });
    if (rare_one == met.end()) continue;
    size_t input_line = origin[line - 1];
    if (options.fold) {
      auto folded = fit.folded.find(input_line);
      std::string_view text =
          folded != fit.folded.end() ? std::string_view(folded->second) : dicfit::input_line(input, input_line);
      fit.folded[input_line] = fold_line(text, rare);
    } else {
      fit.reasons[input_line - 1] = {Drop::rare_special_character, *rare_one};
    }
  }
  return true;
}

FitResult fit_for_convert(const Options& options, const InputText& input, ChunkPlan& plan, const PriorityList* priority,
                          ChunkMeasure& verified) {
  FitResult fit;
  fit.reasons.assign(line_count(input), DropReason{});
  std::vector<size_t> origin(line_count(input));  // input line of each line of the loaded candidate
  for (size_t line = 1; line <= origin.size(); ++line) origin[line - 1] = line;
  bool lower_bound_taken = false;

  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    size_t lines = std::min(plan.fates.size(), origin.size());
    std::vector<char> kept(plan.fates.size(), 0);
    for (size_t line = 1; line <= lines; ++line) {
      convert::DiscardReason reason = plan.fates[line - 1].reason;
      if (reason != convert::DiscardReason::none) {
        fit.reasons[origin[line - 1] - 1] = {Drop::convert_discards, static_cast<uint32_t>(reason)};
      } else {
        kept[line - 1] = 1;
      }
    }
    if (!settle_special_characters(options, input, plan, origin, kept, fit)) {
      std::vector<int64_t> ranks(kept.size(), Unlisted);
      if (priority != nullptr) {
        std::unordered_map<std::string, int64_t> by_word = internal_ranks(*priority, plan.specials);
        for (int index = 0; index < IndexCount; ++index) {
          for (const WordEntry& word : convert::loaded_words(index)) {
            auto text = reinterpret_cast<const char*>(word.text);
            auto found = by_word.find(std::string(text, static_cast<size_t>(word.length)));
            if (found != by_word.end()) ranks[line_of(word) - 1] = found->second;
          }
        }
      }
      std::vector<DropReason> reasons(kept.size());
      for (int round = 0; round < MaxRounds; ++round) {
        ChunkMeasure measure = build_chunk_plan(kept);
        if (containers_fit(measure)) break;
        if (!lower_bound_taken && !translations_over(measure)) {
          for (const Breach* breach : breaches_of(measure, Limit::word_container_size)) {
            fit.container_lower_bound += static_cast<int64_t>(largest_records_covering(*breach).size());
          }
          lower_bound_taken = true;
        }
        if (!choose_drops(measure, ranks, kept, reasons)) break;
      }
      for (size_t line = 1; line <= lines; ++line) {
        if (!is_dropped(reasons[line - 1])) continue;
        fit.reasons[origin[line - 1] - 1] = reasons[line - 1];
        if (reasons[line - 1].drop == Drop::word_container) fit.container_drops += 1;
      }
    }

    fit.output = fitted_text(input, fit);
    origin.clear();
    for (size_t line = 1; line <= line_count(input); ++line) {
      if (!is_dropped(fit.reasons[line - 1])) origin.push_back(line);
    }
    if (origin.empty()) break;
    int fd = memory_file(fit.output);
    if (fd < 0) break;
    fit.fits = convert_accepts(options, fd, verified);
    ::close(fd);
    if (fit.fits) break;
    fd = memory_file(fit.output);
    if (fd < 0) break;
    load_chunk_plan(options, fd, plan);
    ::close(fd);
  }
  return fit;
}

}  // namespace dicfit
