// The fit for convert: the largest part of the input that convert converts, found by dropping
// (or folding) entries round after round with convert's own phases measuring each round.
#include "dicfit/chunk_fit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "convert/key_index.h"
#include "convert/run_state.h"
#include "dicfit/folding.h"

namespace dicfit {

using namespace convert;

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

std::vector<size_t> largest_records_covering(const ChunkPlan& plan, const ChunkMeasure& measure, int index) {
  std::vector<std::pair<int32_t, size_t>> records;
  const WordIndex& words = g_word_indexes[index];
  for (size_t k = 0; k < words.size(); ++k) records.push_back({words[k].record_size, built_line(plan, index, k)});
  return largest_covering(std::move(records), measure.bytes[index] - MaxContainerSize);
}

std::vector<size_t> longest_translations_covering(const ChunkPlan& plan, int index, int64_t bytes) {
  std::vector<std::pair<int32_t, size_t>> translations;
  for (int i = index < 0 ? 0 : index; i < (index < 0 ? IndexCount : index + 1); ++i) {
    const WordIndex& words = g_word_indexes[i];
    for (size_t k = 0; k < words.size(); ++k)
      translations.push_back({words[k].translation_length, built_line(plan, i, k)});
  }
  return largest_covering(std::move(translations), bytes);
}

static std::string index_keys(int index) {
  char keys[8];
  std::snprintf(keys, sizeof keys, "%i%i", index_first_key(index), index_second_key(index));
  return keys;
}

// One word of the last build, as a candidate for dropping.
struct Candidate {
  int64_t rank;    // priority rank of its word (Unlisted first)
  int64_t weight;  // what the default choice drops first: the largest
  size_t line;     // its line in the loaded text
};

// Sorts the candidates into dropping order and takes them until their weights cover `need`.
static void drop_covering(std::vector<Candidate>& candidates, int64_t need, const std::string& reason,
                          std::vector<char>& kept, std::vector<std::string>& reasons) {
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
static void thin_crowded_slot(const ChunkPlan& plan, const ChunkMeasure::CrowdedSlot& crowded, std::vector<char>& kept,
                              std::vector<std::string>& reasons) {
  const WordIndex& words = g_word_indexes[crowded.index];
  int level = crowded.slot == 0 ? 2 : crowded.slot <= 8 ? 3 : 4;
  std::vector<int32_t> offsets(words.size() + 1, 0);  // record offset of each word in the record area
  for (size_t k = 0; k < words.size(); ++k) offsets[k + 1] = offsets[k] + words[k].record_size;
  const std::vector<ChunkEntry>& entries = key_slot(crowded.index, crowded.slot).chunk_entries;
  std::vector<size_t> starts;  // the ordinal that begins each chunk
  for (const ChunkEntry& entry : entries) {
    starts.push_back(static_cast<size_t>(
        std::lower_bound(offsets.begin(), offsets.end(), static_cast<int32_t>(entry.record_offset)) - offsets.begin()));
  }
  starts.push_back(words.size());
  std::vector<std::vector<size_t>> chunks(entries.size());
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    for (size_t k = starts[c]; k < starts[c + 1]; ++k) {
      if (words[k].keys.count >= level && key_slot_number(words[k].keys.keys, level) == crowded.slot) {
        chunks[c].push_back(built_line(plan, crowded.index, k));
      }
    }
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  uint16_t keys[LongestSlotPrefix] = {static_cast<uint16_t>(index_first_key(crowded.index)),
                                      static_cast<uint16_t>(index_second_key(crowded.index))};
  int prefix = key_slot_prefix(crowded.slot, keys);
  std::string name;
  for (int i = 0; i < prefix; ++i) name += static_cast<char>('0' + keys[i]);
  std::string reason = "key slot " + name + " has more than " + std::to_string(MaxChunksOnSlot) + " chunks";
  for (size_t c = 0; c < chunks.size() - MaxChunksOnSlot; ++c) {
    for (size_t line : chunks[c]) {
      kept[line - 1] = 0;
      reasons[line - 1] = reason;
    }
  }
}

// The loaded text of the word at `ordinal` of index `index` in the last build.
static const uint8_t* loaded_text(const ChunkPlan& plan, int index, size_t ordinal) {
  const ChunkPlan::Word& word = plan.words[index][plan.built_words[index][ordinal]];
  return plan.original_texts.data() + word.text;
}

// What dropping the word at `ordinal` saves in its word container: its record, less what the next
// record grows when it shares its prefix with the word before instead (a record takes at most
// MaxLongPrefix bytes from the one before it).
static int64_t record_saving(const ChunkPlan& plan, int index, size_t ordinal) {
  const WordIndex& words = g_word_indexes[index];
  int64_t saving = words[ordinal].record_size;
  if (ordinal + 1 >= words.size()) return saving;
  const uint8_t* next = loaded_text(plan, index, ordinal + 1);
  int next_length = plan.words[index][plan.built_words[index][ordinal + 1]].entry.length;
  int shared_now = std::min(shared_prefix(next, next_length, loaded_text(plan, index, ordinal)), MaxLongPrefix);
  int shared_then =
      ordinal == 0 ? 0
                   : std::min(shared_prefix(next, next_length, loaded_text(plan, index, ordinal - 1)), MaxLongPrefix);
  return saving - std::max(0, shared_now - shared_then);
}

// Chooses the entries one round drops, after a build measured as `measure`. Returns false when
// nothing more can be dropped.
static bool translations_over(const ChunkMeasure& measure) {
  return measure.total_translation_containers > MaxTranslationContainers ||
         measure.largest_translation_share > MaxContainerDelta + 1;
}

// Translations come first: dropping the longest ones also shrinks the word containers, so the
// containers are measured again before entries are dropped for them.
static bool choose_drops(const ChunkPlan& plan, const ChunkMeasure& measure, const std::vector<int64_t>& ranks,
                         std::vector<char>& kept, std::vector<std::string>& reasons) {
  size_t kept_before = static_cast<size_t>(std::count(kept.begin(), kept.end(), 1));
  bool translations_first = translations_over(measure);
  std::vector<Candidate> all_translations;
  for (int index = 0; index < IndexCount; ++index) {
    const WordIndex& words = g_word_indexes[index];
    std::vector<Candidate> records;
    std::vector<Candidate> translations;
    for (size_t k = 0; k < words.size(); ++k) {
      size_t line = built_line(plan, index, k);
      records.push_back({ranks[line - 1], record_saving(plan, index, k), line});
      translations.push_back({ranks[line - 1], words[k].translation_length, line});
    }
    if (measure.bytes[index] > MaxContainerSize && !translations_first) {
      drop_covering(records, measure.bytes[index] - MaxContainerSize,
                    "word container " + index_keys(index) + " over the limit", kept, reasons);
    }
    if (measure.translation_containers[index] > MaxContainerDelta + 1) {
      int64_t over = measure.translation_containers[index] - (MaxContainerDelta + 1);
      drop_covering(translations, over * MaxContainerSize,
                    "keys " + index_keys(index) + " take more than " + std::to_string(MaxContainerDelta + 1) +
                        " translation containers",
                    kept, reasons);
    }
    all_translations.insert(all_translations.end(), translations.begin(), translations.end());
  }
  if (measure.total_translation_containers > MaxTranslationContainers) {
    auto over = static_cast<int64_t>(measure.total_translation_containers - MaxTranslationContainers);
    drop_covering(all_translations, over * MaxContainerSize,
                  "more than " + std::to_string(MaxTranslationContainers) + " translation containers", kept, reasons);
  }
  if (!translations_first) {
    for (const ChunkMeasure::CrowdedSlot& crowded : measure.crowded_slots)
      thin_crowded_slot(plan, crowded, kept, reasons);
  }
  return static_cast<size_t>(std::count(kept.begin(), kept.end(), 1)) < kept_before;
}

// Drops (or folds) the entries that use the special characters past the 31 most used.
// Returns whether anything changed.
static bool settle_special_characters(const Options& options, const InputText& input, const ChunkPlan& plan,
                                      const std::vector<size_t>& origin, const std::vector<char>& accepted,
                                      FitResult& fit) {
  std::vector<std::vector<uint32_t>> specials;
  for (const LineFate& fate : plan.log.lines) specials.push_back(fate.specials);
  std::vector<SpecialUse> uses = count_special_uses(specials, accepted);
  std::unordered_set<uint32_t> rare = rare_specials(uses, plan.specials.limit);
  if (rare.empty()) return false;
  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    if (!accepted[line - 1]) continue;
    const std::vector<uint32_t>& met = plan.log.lines[line - 1].specials;
    auto rare_one = std::find_if(met.begin(), met.end(), [&](uint32_t c) { return rare.count(c) != 0; });
    if (rare_one == met.end()) continue;
    size_t input_line = origin[line - 1];
    if (options.fold) {
      auto folded = fit.folded.find(input_line);
      std::string_view text =
          folded != fit.folded.end() ? std::string_view(folded->second) : dicfit::input_line(input, input_line);
      fit.folded[input_line] = fold_line(text, rare);
    } else {
      fit.reasons[input_line - 1] = "rare special character " + utf8(*rare_one == SmallYo ? SmallYo : *rare_one);
    }
  }
  return true;
}

FitResult fit_for_convert(const Options& options, const InputText& input, ChunkPlan& plan, const PriorityList* priority,
                          ChunkMeasure& verified) {
  FitResult fit;
  fit.reasons.assign(line_count(input), std::string());
  std::vector<size_t> origin(line_count(input));  // input line of each line of the loaded candidate
  for (size_t line = 1; line <= origin.size(); ++line) origin[line - 1] = line;
  bool lower_bound_taken = false;

  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    size_t lines = std::min(plan.log.lines.size(), origin.size());
    std::vector<char> kept(plan.log.lines.size(), 0);
    for (size_t line = 1; line <= lines; ++line) {
      const LineFate& fate = plan.log.lines[line - 1];
      if (fate.reason != nullptr) {
        fit.reasons[origin[line - 1] - 1] = fate.reason;
      } else {
        kept[line - 1] = 1;
      }
    }
    if (!settle_special_characters(options, input, plan, origin, kept, fit)) {
      std::vector<int64_t> ranks(kept.size(), Unlisted);
      if (priority != nullptr) {
        std::unordered_map<std::string, int64_t> by_word = internal_ranks(*priority, plan.specials);
        for (int index = 0; index < IndexCount; ++index) {
          for (const ChunkPlan::Word& word : plan.words[index]) {
            auto text = reinterpret_cast<const char*>(plan.original_texts.data() + word.text);
            auto found = by_word.find(std::string(text, static_cast<size_t>(word.entry.length)));
            if (found != by_word.end()) ranks[word.line - 1] = found->second;
          }
        }
      }
      std::vector<std::string> reasons(kept.size());
      for (int round = 0; round < MaxRounds; ++round) {
        ChunkMeasure measure = build_chunk_plan(plan, kept);
        if (containers_fit(measure)) break;
        if (!lower_bound_taken && !translations_over(measure)) {
          for (int index = 0; index < IndexCount; ++index) {
            if (measure.bytes[index] > MaxContainerSize) {
              fit.container_lower_bound += static_cast<int64_t>(largest_records_covering(plan, measure, index).size());
            }
          }
          lower_bound_taken = true;
        }
        if (!choose_drops(plan, measure, ranks, kept, reasons)) break;
      }
      for (size_t line = 1; line <= lines; ++line) {
        if (reasons[line - 1].empty()) continue;
        fit.reasons[origin[line - 1] - 1] = reasons[line - 1];
        if (reasons[line - 1].find("word container") == 0) fit.container_drops += 1;
      }
    }

    fit.output = fitted_text(input, fit);
    origin.clear();
    for (size_t line = 1; line <= line_count(input); ++line) {
      if (fit.reasons[line - 1].empty()) origin.push_back(line);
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
