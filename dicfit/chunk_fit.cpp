// The fit for convert: the part of the input that convert converts and keeps the most entries.
// Each candidate text is loaded; rare special characters are folded or their entries dropped (the
// text loaded again where that changes it), and the rounds of the choice (chunk_choice.h) decide
// the rest; convert's normal run checks the output, and a candidate it refuses is loaded again.
#include "dicfit/chunk_fit.h"

#include <unistd.h>

#include <algorithm>

#include "common/key_sequence.h"
#include "dicfit/chunk_choice.h"
#include "dicfit/chunk_drops.h"
#include "dicfit/drop_reason.h"
#include "dicfit/folding.h"
#include "dicfit/shortening.h"

namespace dicfit {

using convert::Breach;
using convert::Limit;
using convert::WordEntry;

// Candidates loaded again before giving up.
static constexpr int MaxCandidates = 8;

// Drops (or folds) the entries that use the special characters past the 31 most used, and takes
// them from `accepted`. Returns whether the text must be loaded again: after folding, or when a
// character that stays was decoded to "?" because rarer ones took the codes first.
static bool settle_special_characters(const Options& options, const InputText& input, const ChunkPlan& plan,
                                      const std::vector<size_t>& origin, std::vector<char>& accepted, FitResult& fit) {
  std::vector<SpecialUse> uses = count_special_uses(plan.fates, accepted);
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
  std::vector<size_t> origin = kept_input_lines(fit);  // input line of each line of the loaded candidate
  // The plan is of the input as it stands: a text the fit rewrote is loaded again first.
  bool load = !fit.shortened.empty();
  bool lower_bound_taken = false;
  bool over_limit[IndexCount] = {};  // the word containers over the limit when every line is kept

  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    // The plan built every accepted line of the input as it stands.
    bool built_all = !load;
    if (load) {
      std::vector<uint8_t> text = fitted_text(input, fit);
      origin = kept_input_lines(fit);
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
      for (const Breach* breach : breaches_of(all.breaches, Limit::word_container_size)) {
        fit.container_lower_bound += static_cast<int64_t>(fewest_drops_covering(*breach));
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
