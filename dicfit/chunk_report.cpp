// The report for convert: summary, discarded lines, hints, special characters, the word container
// table, the translation containers and every problem with its lines and a remedy.
#include "dicfit/chunk_report.h"

#include <algorithm>
#include <map>

#include "common/container_table.h"
#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "convert/dictionary_loader.h"
#include "convert/word_index.h"
#include "dicfit/chunk_fit.h"
#include "dicfit/folding.h"
#include "dicfit/report_text.h"
#include "dicfit/special_table.h"

namespace dicfit {

using namespace convert;

// A hint is given when at least this share of the lines shows the sign (and a few lines do).
static constexpr double HintShare = 0.05;
static constexpr size_t HintLines = 3;

static std::string keys_name(int index) {
  return std::to_string(index_first_key(index)) + std::to_string(index_second_key(index));
}

static std::string discard_remedy(const std::string& reason) {
  static const std::map<std::string, std::string> remedies = {
      {"no `#' character", "write each entry as word#translation; empty lines can go"},
      {"word is <2 characters", "a word needs at least " + std::to_string(MinWordLength) + " characters"},
      {"word is >31 characters",
       "shorten the word to at most " + std::to_string(MaxWordLength) + " bytes (as many ASCII or Cyrillic letters)"},
      {"empty translation", "give the word a translation after its \"#\""},
      {"translation is >16k characters",
       "shorten the translation to at most " + std::to_string(MaxTranslationLength) + " bytes"},
      {"key length is less than 2", "the word needs two letters with keys in this layout: check the layout"},
      {"line is >32k characters", "split the line; lines that end in carriage returns alone make one long line"},
  };
  auto found = remedies.find(reason);
  return found == remedies.end() ? "" : found->second;
}

// The lines of the plan that convert discards, grouped by reason in order of first appearance.
static std::vector<std::pair<std::string, std::vector<size_t>>> discards(const ChunkPlan& plan) {
  std::vector<std::pair<std::string, std::vector<size_t>>> groups;
  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    const char* reason = plan.log.lines[line - 1].reason;
    if (reason == nullptr) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == reason; });
    if (group == groups.end()) group = groups.insert(groups.end(), {reason, {}});
    group->second.push_back(line);
  }
  return groups;
}

static std::vector<char> accepted_lines(const ChunkPlan& plan) {
  std::vector<char> accepted(plan.log.lines.size());
  for (size_t i = 0; i < accepted.size(); ++i) accepted[i] = plan.log.lines[i].reason == nullptr;
  return accepted;
}

// The layout (other than the chosen one) that gives two keys to most of the words that have fewer.
static void report_layout_hint(const Options& options, const InputText& input, const ChunkPlan& plan,
                               const std::vector<size_t>& keyless) {
  const char letters[] = {'e', 's', 'n', 't', '1'};
  char best = 0;
  size_t best_count = 0;
  std::vector<uint8_t> decoded;
  for (char letter : letters) {
    if (letter == options.layout_letter) continue;
    const NamedLayout* layout = chunk_layout_by_letter(letter);
    LayoutTable table = *layout->table;
    SpecialCharacters scratch = plan.specials;
    for (int k = 0; k < scratch.count; ++k) table[scratch.first_code + k] = (*scratch.layout)[scratch.first_code + k];
    scratch.layout = &table;
    scratch.planning = true;
    size_t count = 0;
    for (size_t line : keyless) {
      std::string raw(line_without_end(input, line));
      raw = raw.substr(0, raw.find('#'));
      decoded.assign(raw.size() + 1, 0);
      decode_text(scratch, reinterpret_cast<const uint8_t*>(raw.c_str()), decoded.data(), options.encoding);
      scratch.met.clear();
      KeySequence keys;
      if (make_key_sequence(decoded.data(), table, keys) >= 2) count += 1;
    }
    if (count > best_count) {
      best = letter;
      best_count = count;
    }
  }
  if (best != 0 && best_count * 2 > keyless.size()) {
    report_group(std::to_string(keyless.size()) + " words have fewer than two keys in layout " + options.layout_letter +
                     "; layout " + best + " gives " + std::to_string(best_count) + " of them keys",
                 keyless, std::string("try layout ") + best);
  }
}

static void report_hints(const Options& options, const InputText& input, const ChunkPlan& plan,
                         const std::vector<std::pair<std::string, std::vector<size_t>>>& discarded) {
  report("\nHints\n");
  size_t lines = std::max<size_t>(1, line_count(input));
  bool any = false;
  Utf8Shape shape = utf8_shape(input.bytes);
  std::vector<size_t> unknown;
  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    if (plan.log.lines[line - 1].unknown_characters > 0) unknown.push_back(line);
  }
  if (options.encoding == EncodingMode::utf8) {
    if (shape.invalid >= static_cast<int64_t>(HintLines) && shape.invalid > shape.multibyte) {
      report_group("the file has " + std::to_string(shape.invalid) + " bytes that are not UTF-8: looks like CP1251",
                   unknown, "try encoding w");
      any = true;
    } else if (!unknown.empty()) {
      report_group(std::to_string(plan.specials.unknown_characters) +
                       " characters are stored as \"?\" (invalid UTF-8, or outside Latin and Cyrillic letters)",
                   unknown, "replace them, or accept the \"?\"");
      any = true;
    }
  } else if (shape.multibyte >= static_cast<int64_t>(HintLines) && shape.invalid == 0) {
    report("  the file is valid UTF-8 with %lld multi-byte characters: looks like UTF-8\n    remedy: try encoding u\n",
           static_cast<long long>(shape.multibyte));
    any = true;
  }
  for (const auto& [reason, group] : discarded) {
    if (reason == "key length is less than 2" && group.size() >= HintLines &&
        static_cast<double>(group.size()) >= HintShare * static_cast<double>(lines)) {
      report_layout_hint(options, input, plan, group);
      any = true;
    }
  }
  if (report_byte_hints(input)) any = true;
  if (!any) report("  none\n");
}

static void report_special_characters(const Options& options, const InputText& input, const ChunkPlan& plan) {
  std::vector<std::vector<uint32_t>> specials;
  for (const LineFate& fate : plan.log.lines) specials.push_back(fate.specials);
  report_special_table(count_special_uses(specials, accepted_lines(plan)), plan.specials.limit,
                       plan.specials.first_code, options.fold, input, 0);
}

static void report_containers(const ChunkMeasure& measure) {
  report("%s", container_table_heading().c_str());
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.words[index] == 0) continue;
    report("%s", container_table_row(index, measure.words[index], static_cast<size_t>(measure.chunks[index]),
                                     static_cast<size_t>(measure.bytes[index]))
                     .c_str());
  }
  int largest = 0;
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.translation_containers[index] > measure.translation_containers[largest]) largest = index;
  }
  report("\nTranslation containers: %zu in all (at most %zu); the most for one index: %u (at most %u, keys %s)\n",
         measure.total_translation_containers, MaxTranslationContainers, measure.translation_containers[largest],
         MaxContainerDelta + 1, keys_name(largest).c_str());
}

// Every limit the input exceeds, with the lines that would cover it and a remedy. Returns their number.
static int report_problems(ChunkPlan& plan, const ChunkMeasure& measure, size_t rare_specials, size_t accepted) {
  report("\nProblems\n");
  int problems = 0;
  if (accepted == 0) {
    report("  no line is accepted: convert stops with \"no words loaded\"\n");
    problems += 1;
  }
  if (rare_specials > 0) {
    report(
        "  %zu special characters more than convert's %i codes (see above)\n"
        "    remedy: drop or fold the entries that use the rare ones (dicfit -o, with --fold to fold)\n",
        rare_specials, plan.specials.limit);
    problems += 1;
  }
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.bytes[index] <= MaxContainerSize) continue;
    std::vector<size_t> lines = largest_records_covering(plan, measure, index);
    std::sort(lines.begin(), lines.end());
    report_group("word container " + keys_name(index) + " is " +
                     std::to_string(measure.bytes[index] - MaxContainerSize) + " bytes over the limit; its " +
                     std::to_string(lines.size()) + " largest records cover it",
                 lines, "remove or shorten entries of keys " + keys_name(index) + " (dicfit -o drops the largest)");
    problems += 1;
  }
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.translation_containers[index] <= MaxContainerDelta + 1) continue;
    int64_t over = measure.translation_containers[index] - (MaxContainerDelta + 1);
    std::vector<size_t> lines = longest_translations_covering(plan, index, over * MaxContainerSize);
    std::sort(lines.begin(), lines.end());
    report_group("keys " + keys_name(index) + " take " + std::to_string(measure.translation_containers[index]) +
                     " translation containers (at most " + std::to_string(MaxContainerDelta + 1) + "); about " +
                     std::to_string(over * MaxContainerSize) + " bytes of translations too many, the longest ones",
                 lines, "shorten these translations or remove their entries (dicfit -o drops the longest)");
    problems += 1;
  }
  if (measure.total_translation_containers > MaxTranslationContainers) {
    auto over =
        static_cast<int64_t>(measure.total_translation_containers - MaxTranslationContainers) * MaxContainerSize;
    std::vector<size_t> lines = longest_translations_covering(plan, -1, over);
    std::sort(lines.begin(), lines.end());
    report_group(std::to_string(measure.total_translation_containers) + " translation containers (at most " +
                     std::to_string(MaxTranslationContainers) + "): about " + std::to_string(over) +
                     " bytes of translations too many, the longest ones",
                 lines, "shorten translations or remove entries (dicfit -o drops the longest translations)");
    problems += 1;
  }
  for (const ChunkMeasure::CrowdedSlot& crowded : measure.crowded_slots) {
    uint16_t keys[LongestSlotPrefix] = {static_cast<uint16_t>(index_first_key(crowded.index)),
                                        static_cast<uint16_t>(index_second_key(crowded.index))};
    int prefix = key_slot_prefix(crowded.slot, keys);
    std::string name;
    for (int i = 0; i < prefix; ++i) name += static_cast<char>('0' + keys[i]);
    std::vector<size_t> lines;
    const WordIndex& words = g_word_indexes[crowded.index];
    for (size_t k = 0; k < words.size(); ++k) {
      if (words[k].keys.count >= prefix && key_slot_number(words[k].keys.keys, prefix) == crowded.slot) {
        lines.push_back(built_line(plan, crowded.index, k));
      }
    }
    report_group("the words of keys " + name + " stand in " + std::to_string(crowded.chunks) +
                     " separate runs (at most " + std::to_string(MaxChunksOnSlot) + ")",
                 lines, "sort the input so that words with the same first keys stand together");
    problems += 1;
  }
  if (problems == 0) report("  none\n");
  return problems;
}

bool report_chunk_plan(const Options& options, const InputText& input, ChunkPlan& plan, const ChunkMeasure& measure) {
  auto discarded = discards(plan);
  size_t discarded_count = 0;
  for (const auto& group : discarded) discarded_count += group.second.size();
  size_t accepted = plan.log.lines.size() - discarded_count;
  std::vector<std::vector<uint32_t>> specials;
  for (const LineFate& fate : plan.log.lines) specials.push_back(fate.specials);
  size_t rare = rare_specials(count_special_uses(specials, accepted_lines(plan)), plan.specials.limit).size();
  bool fits = accepted > 0 && rare == 0 && containers_fit(measure);

  report("dicfit: %s for convert, layout %c, encoding %c\n", options.input.c_str(), options.layout_letter,
         options.encoding == EncodingMode::utf8 ? 'u' : 'w');
  report("\nSummary\n  lines read: %zu\n  entries accepted: %zu\n  lines convert discards: %zu\n  fits: %s\n",
         line_count(input), accepted, discarded_count,
         fits ? "yes, convert converts it as it stands" : "no (see Problems)");
  report("\nLines convert discards\n");
  for (const auto& [reason, lines] : discarded) {
    report_group("\"" + reason + "\" (" + std::to_string(lines.size()) + ")", lines, discard_remedy(reason));
  }
  if (discarded.empty()) report("  none\n");
  report_hints(options, input, plan, discarded);
  report_special_characters(options, input, plan);
  report_containers(measure);
  report_problems(plan, measure, rare, accepted);
  return fits;
}

void report_chunk_fit(const InputText& input, const FitResult& fit, const ChunkMeasure& verified) {
  size_t dropped = 0;
  for (const std::string& reason : fit.reasons) dropped += !reason.empty();
  report("\nFit\n  kept %zu of %zu lines, dropped %zu\n", line_count(input) - dropped, line_count(input), dropped);
  if (!fit.folded.empty()) {
    std::vector<size_t> folded;
    for (const auto& entry : fit.folded) folded.push_back(entry.first);
    report_group("folded rare special characters into base letters", folded, "");
  }
  for (const auto& [reason, lines] : drops_by_reason(fit)) report_group("dropped, " + reason, lines, "");
  if (fit.container_drops > 0) {
    report(
        "  entries dropped for word containers: %lld (at least %lld: the fewest largest records that cover each "
        "excess)\n",
        static_cast<long long>(fit.container_drops), static_cast<long long>(fit.container_lower_bound));
  }
  if (!fit.fits) {
    report("the fit found no part of the input that convert converts; nothing written\n");
    return;
  }
  int32_t largest = 0;
  int32_t words = 0;
  for (int index = 0; index < IndexCount; ++index) {
    largest = std::max(largest, verified.bytes[index]);
    words += verified.words[index];
  }
  report(
      "the output converts: checked with convert's own phases (%i words, largest word container %i bytes, "
      "%zu translation containers, at most %u for one index)\n",
      words, largest, verified.total_translation_containers, verified.largest_translation_share);
}

}  // namespace dicfit
