// Planning for dicpack: its input loaded and its files built by dicpack's own phases, in memory
// and without writing, going on past every limit so that each one can be measured.
#include "dicfit/legacy_plan.h"

#include <algorithm>

#include "common/message.h"
#include "dicfit/priority.h"

namespace dicfit {

using dicpack::Breach;
using dicpack::Limit;

// Everything is reset first so nothing from an earlier candidate survives. The argument-free
// dicpack queries that follow read what plan_dictionary has just loaded, so they must come after
// it.
void load_legacy_plan(const Options& options, int fd, LegacyPlan& plan) {
  plan = {};
  plan.fates = dicpack::plan_dictionary(*options.layout, fd);
  plan.description_has_hash = dicpack::description_has_hash();
  plan.specials = dicpack::loaded_special_characters();
  plan.breaches = dicpack::limit_breaches().breaches;

  // Of the line fates, only no_key becomes a stop here. Lines with any other reason stay in fates
  // alone, where the report and the fit treat them as discarded.
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    dicpack::LineReason reason = plan.fates[line - 1].reason;
    if (reason == dicpack::LineReason::no_key) {
      plan.stops.push_back({line, {Drop::dicpack_discards, static_cast<uint32_t>(reason)}});
    }
  }
  // A word too long and with too large a split offset stops dicpack at its length.
  std::vector<char> too_long(plan.fates.size() + 1, 0);
  // Word-length breaches are marked first so that the split-offset loop below adds no second stop
  // for the same line. lines[0] is taken as the plan line, so too_long has one extra slot and its
  // slot 0 goes unused.
  for (const Breach* breach : breaches_of(plan.breaches, Limit::word_length)) {
    auto line = static_cast<size_t>(breach->lines[0]);
    too_long[line] = 1;
    plan.stops.push_back({line, {Drop::word_length}});
  }
  for (const Breach* breach : breaches_of(plan.breaches, Limit::split_offset)) {
    auto line = static_cast<size_t>(breach->lines[0]);
    if (!too_long[line]) plan.stops.push_back({line, {Drop::split_offset}});
  }
  // Kept in plan-line order; std::sort is not stable, so two stops on one line may come in either
  // order.
  std::sort(plan.stops.begin(), plan.stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // record_sizes and entry_lines are filled together, so index i of each describes the same entry,
  // in load order; records_covering relies on this pairing.
  for (const dicpack::LegacyWordEntry& entry : dicpack::loaded_entries()) {
    plan.record_sizes.push_back(static_cast<uint32_t>(dicpack::record_size(entry)));
    plan.entry_lines.push_back(static_cast<size_t>(entry.line));
  }
  plan.dictionary_file_size = dicpack::dictionary_file_size();
  // The last record starts its own size before the end of the file: a 1000-byte file whose last
  // record is 40 bytes gives 960. With no records it is 0.
  plan.last_record_offset = plan.record_sizes.empty() ? 0 : plan.dictionary_file_size - plan.record_sizes.back();
  plan.chunk_list_entries = dicpack::chunk_list_entry_count();
  plan.max_chunks_on_key = dicpack::max_chunks_on_key();
}

int64_t record_offset_excess(const LegacyPlan& plan) {
  std::vector<const Breach*> found = breaches_of(plan.breaches, Limit::record_offset);
  // Only the first record_offset breach is read: a figure of 1200 against 1000 allowed gives 200.
  return found.empty() ? 0 : found[0]->figure - found[0]->allowed;
}

bool legacy_fit_can_help(const LegacyPlan& plan) {
  // A hash in the description line, or a breach of either index limit, cannot be mended by
  // dropping entries; the report's remedy for the index limits is sorting the input by keys.
  return !plan.description_has_hash && breaches_of(plan.breaches, Limit::key_prefix_chunks).empty() &&
         breaches_of(plan.breaches, Limit::chunk_list_entries).empty();
}

std::vector<SpecialUse> legacy_special_uses(const LegacyPlan& plan) {
  return count_special_uses(plan.fates, accepted_lines(plan.fates));
}

// Entries are ordered by rank value, highest first, and by size, largest first, among equal ranks.
// They are then taken until their sizes reach the excess: with excess 100 and equal-rank sizes 80,
// 50 and 30, it takes 80 and 50 (130) and stops. The lines come back in that order, not sorted.
std::vector<size_t> records_covering(const LegacyPlan& plan, int64_t excess, const std::vector<int64_t>& ranks) {
  std::vector<size_t> order(plan.record_sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int64_t rank_a = ranks[plan.entry_lines[a] - 1];
    int64_t rank_b = ranks[plan.entry_lines[b] - 1];
    if (rank_a != rank_b) return rank_a > rank_b;
    return plan.record_sizes[a] > plan.record_sizes[b];
  });
  std::vector<size_t> lines;
  int64_t covered = 0;
  for (size_t i : order) {
    // The check comes before adding, so an excess of 0 or less yields no lines.
    if (covered >= excess) break;
    covered += plan.record_sizes[i];
    lines.push_back(plan.entry_lines[i]);
  }
  return lines;
}

bool dicpack_accepts(const Options& options, int fd, size_t& entries) {
  // A refusal is the answer here, and dicpack's messages are not dicfit's to show.
  ScopedMessageSink quiet(silent_sink());
  if (!dicpack::converts(*options.layout, fd)) return false;
  // `entries` is written only when dicpack converts, from the entries its run left loaded.
  entries = dicpack::loaded_entries().size();
  return true;
}

}  // namespace dicfit
