// The fit for dicpack: the largest part of the input that dicpack converts, found by dropping (or
// folding) what would stop or overflow it, with dicpack's own phases measuring each candidate.
#include "dicfit/legacy_fit.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dicfit/drop_reason.h"
#include "dicfit/folding.h"
#include "dicfit/shortening.h"

namespace dicfit {

// Loadings of a candidate before the fit gives up.
static constexpr int MaxCandidates = 8;

// Drops or folds what the plan shows; returns whether anything changed (the candidate then loads again).
static bool settle_lines(const Options& options, const InputText& input, const LegacyPlan& plan,
                         const std::vector<size_t>& origin, const std::vector<int64_t>& ranks, FitResult& fit) {
  bool changed = false;
  auto drop = [&](size_t plan_line, DropReason reason) {
    DropReason& slot = fit.reasons[origin[plan_line + DescriptionLines - 1] - 1];
    if (!is_dropped(slot)) slot = reason;
    changed = true;
  };
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    dicpack::LineReason reason = plan.fates[line - 1].reason;
    if (reason != dicpack::LineReason::none) drop(line, {Drop::dicpack_discards, static_cast<uint32_t>(reason)});
  }
  for (const auto& [line, reason] : plan.stops) drop(line, reason);
  std::unordered_set<uint32_t> rare = rare_specials(legacy_special_uses(plan), plan.specials.limit);
  for (size_t line = 1; !rare.empty() && line <= plan.fates.size(); ++line) {
    const std::vector<uint32_t>& met = plan.fates[line - 1].specials;
    auto rare_one = std::find_if(met.begin(), met.end(), [&](uint32_t c) { return rare.count(c) != 0; });
    if (rare_one == met.end() || plan.fates[line - 1].reason != dicpack::LineReason::none) continue;
    size_t input_line = origin[line + DescriptionLines - 1];
    if (options.fold) {
      fit.folded[input_line] = fold_line(fitted_line(input, fit, input_line), rare);
      changed = true;
    } else {
      drop(line, {Drop::rare_special_character, *rare_one});
    }
  }
  if (changed) return true;
  int64_t excess = record_offset_excess(plan);
  if (excess > 0) {
    for (size_t line : records_covering(plan, excess, ranks)) drop(line, {Drop::dictionary_file});
  }
  return changed;
}

// The priority rank of the word of every plan line (Unlisted for a word the list does not hold).
static std::vector<int64_t> legacy_ranks(const LegacyPlan& plan, const PriorityList* priority) {
  std::vector<int64_t> ranks(plan.fates.size(), Unlisted);
  if (priority == nullptr) return ranks;
  std::unordered_map<std::string, int64_t> by_word = internal_ranks(*priority, plan.specials);
  for (const dicpack::LegacyWordEntry& entry : dicpack::loaded_entries()) {
    auto found = by_word.find(std::string(reinterpret_cast<const char*>(entry.word), entry.word_length));
    if (found != by_word.end()) ranks[static_cast<size_t>(entry.line) - 1] = found->second;
  }
  return ranks;
}

FitResult fit_for_dicpack(const Options& options, const InputText& input, LegacyPlan& plan,
                          const PriorityList* priority, size_t& entries) {
  FitResult fit;
  fit.reasons.assign(line_count(input), DropReason{});
  std::vector<size_t> origin = kept_input_lines(fit);  // input line of each line of the loaded candidate
  if (!legacy_fit_can_help(plan)) return fit;
  if (options.shorten > 0) {
    shorten_translations(input, static_cast<size_t>(options.shorten), DescriptionLines + 1, fit);
    // The plan is of the input as it stands: the shortened text is loaded again.
    if (!fit.shortened.empty()) {
      int fd = memory_file(fitted_text(input, fit));
      if (fd < 0) return fit;
      load_legacy_plan(options, fd, plan);
      ::close(fd);
    }
  }
  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    bool changed = settle_lines(options, input, plan, origin, legacy_ranks(plan, priority), fit);
    fit.output = fitted_text(input, fit);
    origin = kept_input_lines(fit);
    int fd = memory_file(fit.output);
    if (fd < 0) break;
    if (!changed) {
      fit.fits = dicpack_accepts(options, fd, entries);
      ::close(fd);
      break;
    }
    load_legacy_plan(options, fd, plan);
    ::close(fd);
  }
  return fit;
}

}  // namespace dicfit
