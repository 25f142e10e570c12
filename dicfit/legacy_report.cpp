// The report for dicpack: summary, discarded lines, hints, special characters, the sizes of both
// files and every problem with its lines and a remedy; and what the fit kept and dropped.
#include "dicfit/legacy_report.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/key_sequence.h"
#include "common/legacy_format.h"
#include "dicfit/folding.h"
#include "dicfit/layout_hint.h"
#include "dicfit/priority.h"
#include "dicfit/report_text.h"
#include "dicfit/script_report.h"
#include "dicfit/special_table.h"
#include "dicfit/text_survey.h"

namespace dicfit {

using dicpack::Breach;
using dicpack::Limit;
using dicpack::LineReason;

// Key prefixes named in a list before "...".
static constexpr size_t ListedPrefixes = 5;

static std::vector<size_t> file_lines(const std::vector<size_t>& plan_lines) {
  std::vector<size_t> lines;
  for (size_t line : plan_lines) lines.push_back(line + DescriptionLines);
  return lines;
}

// Prints the plan of the input as it stands. Returns whether dicpack converts it.
bool report_legacy_plan(const Options& options, const InputText& input, const LegacyPlan& plan) {
  LineGroups<LineReason> discarded;
  size_t discarded_count = 0;
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    LineReason reason = plan.fates[line - 1].reason;
    // no_key lines are skipped because load_legacy_plan records them as stops; they are counted
    // under stops instead.
    if (reason == LineReason::none || reason == LineReason::no_key) continue;
    add_to_group(discarded, reason, line + DescriptionLines);
    discarded_count += 1;
  }
  std::vector<SpecialUse> uses = legacy_special_uses(plan);
  // Only the number of rare specials matters here; the special table below gets the full uses.
  size_t rare = rare_specials(uses, plan.specials.limit).size();
  int64_t excess = record_offset_excess(plan);
  std::vector<const Breach*> crowded = breaches_of(plan.breaches, Limit::key_prefix_chunks);
  bool entries_over = !breaches_of(plan.breaches, Limit::chunk_list_entries).empty();
  TextSurvey survey = survey_text(options, input, DescriptionLines + 1);
  // Beyond dicpack's own limits, this also needs the survey to find no composable lines and no
  // lost letters. A file dicpack would convert can therefore still be reported as not fitting when
  // letters would be lost, which matches exit status 1 in the usage text.
  bool fits = !plan.description_has_hash && plan.stops.empty() && rare == 0 && excess == 0 && crowded.empty() &&
              !entries_over && discarded_count == 0 && survey.composable_lines.empty() &&
              survey.lost_letter_lines.empty();
  // Only stops made from no_key fates carry Drop::dicpack_discards, so these are the lines whose
  // words got no key. Their file numbers feed the layout hint.
  std::vector<size_t> keyless;
  for (const auto& [line, reason] : plan.stops) {
    if (reason.drop == Drop::dicpack_discards) keyless.push_back(line + DescriptionLines);
  }

  report("dicfit: %s for dicpack, layout code %s\n", options.input.c_str(), options.layout->code);
  report("\nSummary\n");
  size_t lost = discarded_count + plan.stops.size();
  // The share is printed only when some line is lost.
  if (lost > 0) report("  lines lost: %s\n", share_of(lost, plan.fates.size(), " dictionary lines").c_str());
  report("  lines read: %zu (the description line and %zu dictionary lines)\n", line_count(input), plan.fates.size());
  report("  entries accepted: %zu\n  lines dicpack discards: %zu\n  lines that stop dicpack: %zu\n  fits: %s\n",
         plan.record_sizes.size(), discarded_count, plan.stops.size(),
         fits ? "yes, dicpack converts it as it stands" : "no (see Problems)");
  report("\nLines dicpack discards (\"warning: line N discarded\" counts from the line after the description)\n");
  for (const auto& [reason, lines] : discarded) {
    report_group(std::string(dicpack::line_reason_text(reason)) + " (" + std::to_string(lines.size()) + ")", lines, "");
  }
  if (discarded.empty()) report("  none\n");

  report("\nHints\n");
  bool any = false;
  Utf8Shape shape = utf8_shape(input.bytes);
  // The UTF-8 hint needs invalid bytes to outnumber multibyte sequences and to exceed 2: 10
  // invalid against 3 multibyte prints it, while 2 invalid never does.
  if (shape.invalid > shape.multibyte && shape.invalid > 2) {
    report(
        "  the file has %lld bytes that are not UTF-8: dicpack reads UTF-8 only\n"
        "    remedy: convert the file to UTF-8 (iconv -f cp1251 -t utf-8)\n",
        static_cast<long long>(shape.invalid));
    any = true;
  }
  // Each hint function returns whether it printed, so "none" appears only when no hint at all was
  // given.
  if (report_layout_hint(options, input, keyless, plan.fates.size())) any = true;
  if (report_byte_hints(input)) any = true;
  if (!any) report("  none\n");

  report_unknown_characters(survey, input);
  report_special_table(uses, plan.specials.limit, plan.specials.first_code, options.fold, input, DescriptionLines,
                       survey);
  // Both file sizes are printed with their limits whether or not a limit is passed.
  report("\nDictionary file: %zu bytes; the last record starts at %zu (record offsets up to %u)\n",
         plan.dictionary_file_size, plan.last_record_offset, MaxRecordOffset);
  report("Index file: %zu chunk-list entries (at most %u); the most chunks on one key prefix: %i (at most %i)\n",
         plan.chunk_list_entries, MaxEntryNumber + 1, plan.max_chunks_on_key, MaxChunksOnIndex);

  report("\nProblems\n");
  if (discarded_count > 0) {
    report("  %s that dicpack discards (see above): their entries would be lost\n",
           counted(discarded_count, "line").c_str());
  }
  report_text_problems(survey, "dicpack");
  if (plan.description_has_hash) {
    report(
        "  line 1 holds \"#\": dicpack takes it for a dictionary line and stops\n"
        "    remedy: put a short description (without \"#\") in the first line\n");
  }
  // Stops are regrouped by reason so each reason prints once with all its file lines. The keyless
  // group gets no remedy text; instead its words are listed, which is what the layout hint works
  // from.
  LineGroups<DropReason> stops;
  for (const auto& [line, reason] : plan.stops) add_to_group(stops, reason, line + DescriptionLines);
  for (const auto& [reason, lines] : stops) {
    bool without_key = reason.drop == Drop::dicpack_discards;
    report_group(drop_reason_text(reason) + ": dicpack stops here", lines,
                 without_key ? "" : "shorten the entry, or remove it");
    if (without_key) report_keyless_words(options, input, lines);
  }
  if (rare > 0) {
    report(
        "  %zu special characters more than dicpack's %i codes (see above)\n"
        "    remedy: drop or fold the entries that use the rare ones (dicfit -o, with --fold to fold)\n",
        rare, plan.specials.limit);
  }
  if (excess > 0) {
    // Giving every line the rank Unlisted leaves record size alone to decide, largest first, which
    // is what -o drops when no priority list is given. The lines are then sorted for printing.
    std::vector<size_t> lines = records_covering(plan, excess, std::vector<int64_t>(plan.fates.size(), Unlisted));
    std::sort(lines.begin(), lines.end());
    report_group("the dictionary file is " + std::to_string(excess) + " bytes over the " +
                     std::to_string(MaxRecordOffset + 1) + " bytes that record offsets reach; " +
                     std::to_string(lines.size()) + " largest records cover it",
                 file_lines(lines), "shorten or remove entries (dicfit -o drops the largest)");
  }
  if (!crowded.empty()) {
    std::string list;
    // At most ListedPrefixes prefixes are named with their run counts: with 7 crowded prefixes,
    // five are listed, then "... (7 in all)".
    for (size_t i = 0; i < crowded.size() && i < ListedPrefixes; ++i) {
      std::string keys = key_digits(crowded[i]->keys.keys, crowded[i]->keys.count);
      list += (i > 0 ? ", " : "") + keys + " (" + std::to_string(crowded[i]->figure) + ")";
    }
    if (crowded.size() > ListedPrefixes) list += " ... (" + std::to_string(crowded.size()) + " in all)";
    report(
        "  key prefixes whose words stand in more than %i separate runs: %s\n"
        "    remedy: sort the input by keys, so that words with the same first keys stand together\n",
        MaxChunksOnIndex, list.c_str());
  }
  if (entries_over) {
    report(
        "  the index needs %zu chunk-list entries (at most %u)\n"
        "    remedy: sort the input by keys, so that words with the same first keys stand together\n",
        plan.chunk_list_entries, MaxEntryNumber + 1);
  }
  // "none" follows only when fits is true; each check that makes it false prints its own entry
  // above.
  if (fits) report("  none\n");
  return fits;
}

void report_legacy_fit(const InputText& input, const FitResult& fit, size_t entries) {
  // fit.fits decides which line follows the kept and dropped lines; `entries` is only read when it
  // is true.
  report_fit_lines(input, fit, " (the description line always stays)");
  if (fit.fits) {
    report("the output converts: checked with dicpack's own phases (%zu entries)\n", entries);
  } else {
    report("dropping entries cannot make the input fit (see Problems); nothing written\n");
  }
}

}  // namespace dicfit
