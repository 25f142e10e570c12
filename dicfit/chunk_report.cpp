// The report for convert: summary, discarded lines, hints, special characters, the word container
// table, the translation containers and every problem with its lines and a remedy.
#include "dicfit/chunk_report.h"

#include <algorithm>

#include "common/container_table.h"
#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "dicfit/chunk_drops.h"
#include "dicfit/drop_reason.h"
#include "dicfit/folding.h"
#include "dicfit/layout_hint.h"
#include "dicfit/report_text.h"
#include "dicfit/script_report.h"
#include "dicfit/special_table.h"
#include "dicfit/text_survey.h"

namespace dicfit {

using convert::Breach;
using convert::DiscardReason;
using convert::Limit;

// Gives the remedy text printed under each group of discarded lines. Both `none` and
// `too_few_keys` give an empty remedy; for `too_few_keys` the keyless-word report printed after
// that group gives the advice instead. The final return covers a value outside the listed
// enumerators.
static std::string discard_remedy(DiscardReason reason) {
  switch (reason) {
    case DiscardReason::none:
      return "";
    case DiscardReason::line_too_long:
      return "split the line; lines that end in carriage returns alone make one long line";
    case DiscardReason::no_hash:
      return "write each entry as word#translation; empty lines can go";
    case DiscardReason::word_too_short:
      return "a word needs at least " + std::to_string(convert::MinWordLength) + " characters";
    case DiscardReason::word_too_long:
      return "shorten the word to at most " + std::to_string(MaxWordLength) +
             " bytes (as many ASCII or Cyrillic letters)";
    case DiscardReason::empty_translation:
      return "give the word a translation after its \"#\"";
    case DiscardReason::translation_too_long:
      return "shorten the translation to at most " + std::to_string(MaxTranslationLength) + " bytes";
    case DiscardReason::too_few_keys:
      return "";  // by script, below
  }
  return "";
}

// The lines of the plan that convert discards, grouped by reason in order of first appearance.
static LineGroups<DiscardReason> discards(const ChunkPlan& plan) {
  LineGroups<DiscardReason> groups;
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    DiscardReason reason = plan.fates[line - 1].reason;
    if (reason != DiscardReason::none) add_to_group(groups, reason, line);
  }
  return groups;
}

static void report_hints(const Options& options, const InputText& input, const ChunkPlan& plan,
                         const LineGroups<DiscardReason>& discarded) {
  report("\nHints\n");
  // Kept at least 1, so `report_layout_hint` never receives zero lines when the input is empty.
  size_t lines = std::max<size_t>(1, line_count(input));
  bool any = false;
  Utf8Shape shape = utf8_shape(input.bytes);
  std::vector<size_t> unknown;
  // Lines here are numbered as in the loaded text. They are listed only beside the CP1251 hint, as
  // the lines where decoding met unknown characters.
  for (size_t line = 1; line <= plan.fates.size(); ++line) {
    if (plan.fates[line - 1].unknown_characters > 0) unknown.push_back(line);
  }
  if (options.encoding == EncodingMode::utf8) {
    // In UTF-8 mode, CP1251 is suggested only when the invalid bytes reach HintLines and outnumber
    // the multi-byte characters. For example, 40 invalid bytes against 3 multi-byte characters
    // qualifies, while 40 against 60 does not.
    if (shape.invalid >= static_cast<int64_t>(HintLines) && shape.invalid > shape.multibyte) {
      report_group("the file has " + std::to_string(shape.invalid) + " bytes that are not UTF-8: looks like CP1251",
                   unknown, "try encoding w");
      any = true;
    }
  } else if (shape.multibyte >= static_cast<int64_t>(HintLines) && shape.invalid == 0) {
    report("  the file is valid UTF-8 with %lld multi-byte characters: looks like UTF-8\n    remedy: try encoding u\n",
           static_cast<long long>(shape.multibyte));
    any = true;
  }
  // Only the `too_few_keys` group can produce a layout hint, and `any` is set only when that hint
  // was actually printed.
  for (const auto& [reason, group] : discarded) {
    if (reason == DiscardReason::too_few_keys && report_layout_hint(options, input, group, lines)) any = true;
  }
  // Byte hints are checked on every run, whatever the earlier hints printed; "none" appears only
  // when no hint of any kind was printed.
  if (report_byte_hints(input)) any = true;
  if (!any) report("  none\n");
}

static void report_containers(const ChunkMeasure& measure) {
  report("%s", container_table_heading().c_str());
  for (int index = 0; index < IndexCount; ++index) {
    const convert::IndexMeasure& sizes = measure.indexes[index];
    // Indexes without words get no row in the container table.
    if (sizes.words == 0) continue;
    report("%s", container_table_row(index, sizes.words, static_cast<size_t>(sizes.chunks),
                                     static_cast<size_t>(sizes.container_size))
                     .c_str());
  }
  // The strict comparison keeps the earliest index when several tie for the most translation
  // containers, and index 0 is the starting guess. The per-index limit is shown as
  // MaxContainerDelta + 1.
  int largest = 0;
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.indexes[index].translation_containers > measure.indexes[largest].translation_containers)
      largest = index;
  }
  report("\nTranslation containers: %zu in all (at most %zu); the most for one index: %u (at most %u, keys %s)\n",
         measure.translation_containers, MaxTranslationContainers, measure.indexes[largest].translation_containers,
         MaxContainerDelta + 1, index_keys_name(largest).c_str());
}

// Every problem: the lines lost, the letters stored as "?", and every limit the input exceeds, with
// the lines that would cover it and a remedy. Returns their number.
static int report_problems(const ChunkPlan& plan, const ChunkMeasure& measure, size_t rare_specials, size_t accepted,
                           size_t discarded, const TextSurvey& survey) {
  report("\nProblems\n");
  // Each distinct problem adds one to the count: the discarded lines, the empty result, each text
  // problem survey counts, rare special characters, and each breach or crowded slot.
  int problems = 0;
  if (discarded > 0) {
    report("  %s that convert discards (see above): their entries would be lost\n", counted(discarded, "line").c_str());
    problems += 1;
  }
  // When no line is accepted, this is reported alongside the discard problem above rather than in
  // its place.
  if (accepted == 0) {
    report("  no line is accepted: convert stops with \"no words loaded\"\n");
    problems += 1;
  }
  problems += report_text_problems(survey, "convert");
  if (rare_specials > 0) {
    report(
        "  %zu special characters more than convert's %i codes (see above)\n"
        "    remedy: drop or fold the entries that use the rare ones (dicfit -o, with --fold to fold)\n",
        rare_specials, plan.specials.limit);
    problems += 1;
  }
  for (const Breach* breach : breaches_of(measure.breaches, Limit::word_container_size)) {
    std::string keys = index_keys_name(index_number(breach->keys));
    // `largest_records_covering` returns lines largest first; they are sorted ascending only for
    // listing. The count in the message is taken before sorting, so it still matches the records
    // that cover the excess.
    std::vector<size_t> lines = largest_records_covering(*breach);
    std::sort(lines.begin(), lines.end());
    report_group("word container " + keys + " is " + std::to_string(breach->figure - breach->allowed) +
                     " bytes over the limit; its " + std::to_string(lines.size()) + " largest records cover it",
                 lines, "remove or shorten entries of keys " + keys + " (dicfit -o drops the largest)");
    problems += 1;
  }
  for (const Breach* breach : breaches_of(measure.breaches, Limit::index_translation_containers)) {
    int index = index_number(breach->keys);
    int64_t over = breach->figure - breach->allowed;
    // The excess is counted in containers and converted to bytes at MaxContainerSize each. For
    // example, 2 containers over asks for translations covering 2 × MaxContainerSize bytes, which
    // is why the message says "about".
    std::vector<size_t> lines = longest_translations_covering(index, over * MaxContainerSize);
    std::sort(lines.begin(), lines.end());
    report_group("keys " + index_keys_name(index) + " take " + std::to_string(breach->figure) +
                     " translation containers (at most " + std::to_string(breach->allowed) + "); about " +
                     std::to_string(over * MaxContainerSize) + " bytes of translations too many, the longest ones",
                 lines,
                 "shorten these translations (dicfit -o --shorten BYTES cuts them at a sense boundary) or remove their "
                 "entries (dicfit -o drops those that cost the most)");
    problems += 1;
  }
  for (const Breach* breach : breaches_of(measure.breaches, Limit::translation_containers)) {
    int64_t over = (breach->figure - breach->allowed) * MaxContainerSize;
    // Index -1 takes the longest translations from every index, because this limit counts
    // containers of the whole dictionary.
    std::vector<size_t> lines = longest_translations_covering(-1, over);
    std::sort(lines.begin(), lines.end());
    report_group(std::to_string(breach->figure) + " translation containers (at most " +
                     std::to_string(breach->allowed) + "): about " + std::to_string(over) +
                     " bytes of translations too many, the longest ones",
                 lines,
                 "shorten translations (dicfit -o --shorten BYTES cuts them at a sense boundary) or remove entries "
                 "(dicfit -o drops those that cost the most)");
    problems += 1;
  }
  for (const Breach* crowded : crowded_key_slots(measure)) {
    const KeySequence& keys = crowded->keys;
    std::string name = key_digits(keys.keys, keys.count);
    int slot = key_slot_number(keys.keys, keys.count);
    std::vector<size_t> lines;
    // A word belongs to the crowded slot when it has at least as many keys as the slot and its
    // first `keys.count` keys give the same slot number. Words with fewer keys cannot stand in it.
    // The lines come out in build order, not sorted.
    for (const convert::WordEntry& word : convert::built_words(index_number(keys))) {
      if (word.keys.count >= keys.count && key_slot_number(word.keys.keys, keys.count) == slot) {
        lines.push_back(line_of(word));
      }
    }
    report_group("the words of keys " + name + " stand in " + std::to_string(crowded->figure) +
                     " separate runs (at most " + std::to_string(crowded->allowed) + ")",
                 lines, "sort the input so that words with the same first keys stand together");
    problems += 1;
  }
  if (problems == 0) report("  none\n");
  return problems;
}

// The accepted count is the lines loaded less those discarded. Rare special characters are counted
// over accepted lines only. "Fits" needs every check to pass: some line accepted, no discards, no
// rare specials, no breached limit, and no composable or lost-letter lines. The sections then
// print in a fixed order, ending with the problems.
bool report_chunk_plan(const Options& options, const InputText& input, const ChunkPlan& plan,
                       const ChunkMeasure& measure) {
  auto discarded = discards(plan);
  size_t discarded_count = 0;
  for (const auto& group : discarded) discarded_count += group.second.size();
  // This cannot go below zero, because each discarded line is one fate counted once by `discards`.
  size_t accepted = plan.fates.size() - discarded_count;
  std::vector<SpecialUse> uses = count_special_uses(plan.fates, accepted_lines(plan.fates));
  size_t rare = rare_specials(uses, plan.specials.limit).size();
  TextSurvey survey = survey_text(options, input, 1);
  bool fits = accepted > 0 && rare == 0 && containers_fit(measure) && discarded_count == 0 &&
              survey.composable_lines.empty() && survey.lost_letter_lines.empty();

  report("dicfit: %s for convert, layout %c, encoding %c\n", options.input.c_str(), options.layout_letter,
         options.encoding == EncodingMode::utf8 ? 'u' : 'w');
  report("\nSummary\n");
  // The share of lines lost is printed only when something was discarded; the plain counts below
  // always print.
  if (discarded_count > 0) report("  lines lost: %s\n", share_of(discarded_count, line_count(input)).c_str());
  report("  lines read: %zu\n  entries accepted: %zu\n  lines convert discards: %zu\n  fits: %s\n", line_count(input),
         accepted, discarded_count, fits ? "yes, convert converts it as it stands" : "no (see Problems)");
  report("\nLines convert discards\n");
  for (const auto& [reason, lines] : discarded) {
    std::string what = std::string("\"") + convert::discard_reason_text(reason) + "\" (";
    report_group(what + std::to_string(lines.size()) + ")", lines, discard_remedy(reason));
    // `too_few_keys` has no fixed remedy, so the keyless words of that group are reported right
    // after it.
    if (reason == DiscardReason::too_few_keys) report_keyless_words(options, input, lines);
  }
  if (discarded.empty()) report("  none\n");
  report_hints(options, input, plan, discarded);
  report_unknown_characters(survey, input);
  report_special_table(uses, plan.specials.limit, plan.specials.first_code, options.fold, input, 0, survey);
  report_containers(measure);
  report_problems(plan, measure, rare, accepted, discarded_count, survey);
  return fits;
}

void report_chunk_fit(const InputText& input, const FitResult& fit, const ChunkMeasure& verified) {
  report_fit_lines(input, fit, "");
  // The drop count and its lower bound cover only indexes whose word container was over the limit
  // when every line was kept.
  if (fit.container_drops > 0) {
    report(
        "  entries dropped from word containers over the limit: %lld (at least %lld: the fewest records and "
        "chunk entries that cover each excess, prefix sharing aside)\n",
        static_cast<long long>(fit.container_drops), static_cast<long long>(fit.container_lower_bound));
  }
  // The figures below come from `verified`, which `convert_accepts` fills only on success. That is
  // why the report stops here when the fit did not convert.
  if (!fit.fits) {
    report("the fit found no part of the input that convert converts; nothing written\n");
    return;
  }
  int32_t largest = 0;
  int32_t words = 0;
  // The word count is summed over all indexes, while the container size reported is the largest of
  // any single index.
  for (const convert::IndexMeasure& sizes : verified.indexes) {
    largest = std::max(largest, sizes.container_size);
    words += sizes.words;
  }
  report(
      "the output converts: checked with convert's own phases (%i words, largest word container %i bytes, "
      "%zu translation containers, at most %u for one index)\n",
      words, largest, verified.translation_containers, verified.largest_translation_share);
}

}  // namespace dicfit
