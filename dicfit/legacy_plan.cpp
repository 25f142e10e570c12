// Planning for dicpack: its input loaded by dicpack's own phases, every limit of its files
// measured, and the fit that drops what would stop or overflow it.
#include "dicfit/legacy_plan.h"

#include <unistd.h>

#include <algorithm>

#include "common/legacy_format.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "dicfit/fit_result.h"
#include "dicfit/folding.h"
#include "dicfit/report_text.h"
#include "dicfit/special_table.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
#include "dicpack/loading.h"
#include "dicpack/run.h"
#include "dicpack/run_state.h"

namespace dicfit {

using namespace dicpack;

// Loadings of a candidate before the fit gives up.
static constexpr int MaxCandidates = 8;

// Key prefixes named in a list before "...".
static constexpr size_t ListedPrefixes = 5;

// The lines after the description: line k of the log is line k + 1 of the file.
static constexpr size_t DescriptionLines = 1;

// One loading of a text by dicpack's phases in planning mode, and what its files would hold.
struct LegacyPlan {
  LegacyLoadLog log;
  SpecialCharacters specials;
  std::vector<std::pair<size_t, std::string>> stops;  // log line -> why dicpack would stop there
  std::vector<uint32_t> record_sizes;                 // per entry, in load order
  std::vector<size_t> entry_lines;                    // per entry, its log line
  size_t last_record_offset = 0;
  std::vector<std::pair<std::string, size_t>> crowded_prefixes;  // key prefix -> chunks, over MaxChunksOnIndex
  size_t chunk_list_entries = 0;
};

static std::string prefix_name(int level, uint32_t slot) {
  uint16_t keys[KeyLevelCount];
  level_slot_keys(level, slot, keys);
  std::string name;
  for (int i = 0; i < level; ++i) name += static_cast<char>('0' + keys[i]);
  return name;
}

static void load_legacy_plan(const Options& options, int fd, LegacyPlan& plan) {
  plan = {};
  start_dicpack_run(*options.layout);
  g_dicpack_settings.planning = true;
  g_dicpack_specials.planning = true;
  g_dicpack_settings.load_log = &plan.log;
  LineReader reader;
  line_reader_open(reader, fd);
  read_description(reader);
  load_dictionary(reader);
  g_dicpack_settings.load_log = nullptr;
  plan.specials = g_dicpack_specials;
  create_key_levels();
  build_records();
  build_chunk_list_area();

  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    const LegacyLineFate& fate = plan.log.lines[line - 1];
    if (fate.stops) plan.stops.push_back({line, fate.reason});
    if (fate.reason != nullptr) continue;
    const LegacyWordEntry& entry = g_legacy_entries[fate.entry];
    if (entry.word_length > MaxNameLength) {
      plan.stops.push_back({line, "word is longer than " + std::to_string(MaxNameLength) + " bytes"});
    } else if (compute_split_offset({reinterpret_cast<const char*>(entry.translation), entry.translation_length}) >
               MaxSplitOffset) {
      plan.stops.push_back({line, "split offset over " + std::to_string(MaxSplitOffset)});
    }
    plan.record_sizes.push_back(static_cast<uint32_t>(RecordHeaderSize + entry.word_length + entry.translation_length));
    plan.entry_lines.push_back(line);
  }
  std::sort(plan.stops.begin(), plan.stops.end());
  size_t size = g_dictionary_image.bytes.size();
  plan.last_record_offset = plan.record_sizes.empty() ? 0 : size - plan.record_sizes.back();
  for (int level = 1; level <= KeyLevelCount; ++level) {
    const std::vector<LevelSlot>& slots = g_key_levels.levels[level - 1];
    for (uint32_t slot = 0; slot < slots.size(); ++slot) {
      size_t chunks = slots[slot].chunk_list.size();
      if (chunks > static_cast<size_t>(MaxChunksOnIndex))
        plan.crowded_prefixes.push_back({prefix_name(level, slot), chunks});
    }
  }
  plan.chunk_list_entries = g_chunk_list_area.bytes.size() / ChunkListEntryWidth;
}

// Whether dicpack's phases, run as dicpack runs them (without writing), accept the text readable
// from `fd`: no line discarded or stopping, every limit kept.
static bool dicpack_accepts(const Options& options, int fd, size_t& entries) {
  LegacyLoadLog log;        // keeps warnings off the screen; a discarded line is a refusal here
  g_messages_muted = true;  // a stop is the answer here, and dicpack's message is not dicfit's
  try {
    start_dicpack_run(*options.layout);
    g_dicpack_settings.load_log = &log;
    LineReader reader;
    line_reader_open(reader, fd);
    read_description(reader);
    load_dictionary(reader);
    g_dicpack_settings.load_log = nullptr;
    bool accepted = !log.description_has_hash && g_dicpack_stats.lines_discarded == 0;
    for (const LegacyLineFate& fate : log.lines) accepted = accepted && fate.reason == nullptr;
    if (accepted) {
      create_key_levels();
      build_records();
      build_chunk_list_area();
    }
    g_messages_muted = false;
    if (!accepted) return false;
  } catch (const FatalError&) {
    g_dicpack_settings.load_log = nullptr;
    g_messages_muted = false;
    return false;
  }
  entries = g_legacy_entries.size();
  return true;
}

static std::vector<size_t> file_lines(const std::vector<size_t>& log_lines) {
  std::vector<size_t> lines;
  for (size_t line : log_lines) lines.push_back(line + DescriptionLines);
  return lines;
}

static std::vector<char> accepted_lines(const LegacyPlan& plan) {
  std::vector<char> accepted(plan.log.lines.size());
  for (size_t i = 0; i < accepted.size(); ++i) accepted[i] = plan.log.lines[i].reason == nullptr;
  return accepted;
}

static std::vector<SpecialUse> special_uses(const LegacyPlan& plan) {
  std::vector<std::vector<uint32_t>> specials;
  for (const LegacyLineFate& fate : plan.log.lines) specials.push_back(fate.specials);
  return count_special_uses(specials, accepted_lines(plan));
}

// The largest records, after those of unlisted and then the least important words, that cover
// `excess` bytes: their log lines.
static std::vector<size_t> records_covering(const LegacyPlan& plan, int64_t excess, const std::vector<int64_t>& ranks) {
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
    if (covered >= excess) break;
    covered += plan.record_sizes[i];
    lines.push_back(plan.entry_lines[i]);
  }
  return lines;
}

static int64_t record_offset_excess(const LegacyPlan& plan) {
  return std::max<int64_t>(0, static_cast<int64_t>(plan.last_record_offset) - MaxRecordOffset);
}

// Prints the plan of the input as it stands. Returns whether dicpack converts it.
static bool report_legacy_plan(const Options& options, const InputText& input, const LegacyPlan& plan) {
  std::vector<std::pair<std::string, std::vector<size_t>>> discarded;
  size_t discarded_count = 0;
  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    const LegacyLineFate& fate = plan.log.lines[line - 1];
    if (fate.reason == nullptr || fate.stops) continue;
    auto group =
        std::find_if(discarded.begin(), discarded.end(), [&](const auto& g) { return g.first == fate.reason; });
    if (group == discarded.end()) group = discarded.insert(discarded.end(), {fate.reason, {}});
    group->second.push_back(line + DescriptionLines);
    discarded_count += 1;
  }
  std::vector<SpecialUse> uses = special_uses(plan);
  size_t rare = rare_specials(uses, plan.specials.limit).size();
  int64_t excess = record_offset_excess(plan);
  bool entries_over = plan.chunk_list_entries > MaxEntryNumber + 1;
  bool fits = !plan.log.description_has_hash && plan.stops.empty() && rare == 0 && excess == 0 &&
              plan.crowded_prefixes.empty() && !entries_over;

  report("dicfit: %s for dicpack, layout code %s\n", options.input.c_str(), options.layout->code);
  report("\nSummary\n  lines read: %zu (the description line and %zu dictionary lines)\n", line_count(input),
         plan.log.lines.size());
  report("  entries accepted: %zu\n  lines dicpack discards: %zu\n  lines that stop dicpack: %zu\n  fits: %s\n",
         plan.record_sizes.size(), discarded_count, plan.stops.size(),
         fits ? "yes, dicpack converts it as it stands" : "no (see Problems)");
  report("\nLines dicpack discards (\"warning: line N discarded\" counts from the line after the description)\n");
  for (const auto& [reason, lines] : discarded)
    report_group(reason + " (" + std::to_string(lines.size()) + ")", lines, "");
  if (discarded.empty()) report("  none\n");

  report("\nHints\n");
  bool any = false;
  Utf8Shape shape = utf8_shape(input.bytes);
  if (shape.invalid > shape.multibyte && shape.invalid > 2) {
    report(
        "  the file has %lld bytes that are not UTF-8: dicpack reads UTF-8 only\n"
        "    remedy: convert the file to UTF-8 (iconv -f cp1251 -t utf-8)\n",
        static_cast<long long>(shape.invalid));
    any = true;
  }
  if (report_byte_hints(input)) any = true;
  if (!any) report("  none\n");

  report_special_table(uses, plan.specials.limit, plan.specials.first_code, options.fold, input, DescriptionLines);
  report("\nDictionary file: %zu bytes; the last record starts at %zu (record offsets up to %u)\n",
         g_dictionary_image.bytes.size(), plan.last_record_offset, MaxRecordOffset);
  report("Index file: %zu chunk-list entries (at most %u); the most chunks on one key prefix: %i (at most %i)\n",
         plan.chunk_list_entries, MaxEntryNumber + 1, g_dicpack_stats.chunks.max_chunks_on_index, MaxChunksOnIndex);

  report("\nProblems\n");
  if (plan.log.description_has_hash) {
    report(
        "  line 1 holds \"#\": dicpack takes it for a dictionary line and stops\n"
        "    remedy: put a short description (without \"#\") in the first line\n");
  }
  std::vector<std::pair<std::string, std::vector<size_t>>> stops;
  for (const auto& stop : plan.stops) {
    auto group = std::find_if(stops.begin(), stops.end(), [&](const auto& g) { return g.first == stop.second; });
    if (group == stops.end()) group = stops.insert(stops.end(), {stop.second, {}});
    group->second.push_back(stop.first + DescriptionLines);
  }
  for (const auto& [reason, lines] : stops) {
    report_group(reason + ": dicpack stops here", lines,
                 reason == "word has no key in the layout" ? "check the layout code, or remove the entry"
                                                           : "shorten the entry, or remove it");
  }
  if (rare > 0) {
    report(
        "  %zu special characters more than dicpack's %i codes (see above)\n"
        "    remedy: drop or fold the entries that use the rare ones (dicfit -o, with --fold to fold)\n",
        rare, plan.specials.limit);
  }
  if (excess > 0) {
    std::vector<size_t> lines = records_covering(plan, excess, std::vector<int64_t>(plan.log.lines.size(), Unlisted));
    std::sort(lines.begin(), lines.end());
    report_group("the dictionary file is " + std::to_string(excess) + " bytes over the " +
                     std::to_string(MaxRecordOffset + 1) + " bytes that record offsets reach; " +
                     std::to_string(lines.size()) + " largest records cover it",
                 file_lines(lines), "shorten or remove entries (dicfit -o drops the largest)");
  }
  if (!plan.crowded_prefixes.empty()) {
    std::string list;
    for (size_t i = 0; i < plan.crowded_prefixes.size() && i < ListedPrefixes; ++i) {
      list += (i > 0 ? ", " : "") + plan.crowded_prefixes[i].first + " (" +
              std::to_string(plan.crowded_prefixes[i].second) + ")";
    }
    if (plan.crowded_prefixes.size() > ListedPrefixes)
      list += " ... (" + std::to_string(plan.crowded_prefixes.size()) + " in all)";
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
  if (fits) report("  none\n");
  return fits;
}

// Drops or folds what the plan shows; returns whether anything changed (the candidate then loads again).
static bool settle_lines(const Options& options, const InputText& input, LegacyPlan& plan,
                         const std::vector<size_t>& origin, const std::vector<int64_t>& ranks, FitResult& fit) {
  bool changed = false;
  auto drop = [&](size_t log_line, const std::string& reason) {
    std::string& slot = fit.reasons[origin[log_line + DescriptionLines - 1] - 1];
    if (slot.empty()) slot = reason;
    changed = true;
  };
  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    const LegacyLineFate& fate = plan.log.lines[line - 1];
    if (fate.reason != nullptr) drop(line, fate.reason);
  }
  for (const auto& [line, reason] : plan.stops) drop(line, reason);
  std::unordered_set<uint32_t> rare = rare_specials(special_uses(plan), plan.specials.limit);
  for (size_t line = 1; !rare.empty() && line <= plan.log.lines.size(); ++line) {
    const std::vector<uint32_t>& met = plan.log.lines[line - 1].specials;
    auto rare_one = std::find_if(met.begin(), met.end(), [&](uint32_t c) { return rare.count(c) != 0; });
    if (rare_one == met.end() || plan.log.lines[line - 1].reason != nullptr) continue;
    size_t input_line = origin[line + DescriptionLines - 1];
    if (options.fold) {
      auto folded = fit.folded.find(input_line);
      std::string_view text =
          folded != fit.folded.end() ? std::string_view(folded->second) : dicfit::input_line(input, input_line);
      fit.folded[input_line] = fold_line(text, rare);
      changed = true;
    } else {
      drop(line, "rare special character " + utf8(*rare_one));
    }
  }
  if (changed) return true;
  int64_t excess = record_offset_excess(plan);
  if (excess > 0) {
    for (size_t line : records_covering(plan, excess, ranks))
      drop(line, "dictionary file over " + std::to_string(MaxRecordOffset + 1) + " bytes");
  }
  return changed;
}

static FitResult fit_for_dicpack(const Options& options, const InputText& input, LegacyPlan& plan,
                                 const PriorityList* priority, size_t& entries) {
  FitResult fit;
  fit.reasons.assign(line_count(input), std::string());
  std::vector<size_t> origin(line_count(input));  // input line of each line of the loaded candidate
  for (size_t line = 1; line <= origin.size(); ++line) origin[line - 1] = line;
  if (plan.log.description_has_hash || !plan.crowded_prefixes.empty() || plan.chunk_list_entries > MaxEntryNumber + 1) {
    return fit;  // dropping entries does not mend these
  }
  for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
    std::vector<int64_t> ranks(plan.log.lines.size(), Unlisted);
    if (priority != nullptr) {
      std::unordered_map<std::string, int64_t> by_word = internal_ranks(*priority, plan.specials);
      for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
        const LegacyLineFate& fate = plan.log.lines[line - 1];
        if (fate.reason != nullptr) continue;
        const LegacyWordEntry& entry = g_legacy_entries[fate.entry];
        auto found = by_word.find(std::string(reinterpret_cast<const char*>(entry.word), entry.word_length));
        if (found != by_word.end()) ranks[line - 1] = found->second;
      }
    }
    bool changed = settle_lines(options, input, plan, origin, ranks, fit);
    fit.output = fitted_text(input, fit);
    origin.clear();
    for (size_t line = 1; line <= line_count(input); ++line) {
      if (fit.reasons[line - 1].empty()) origin.push_back(line);
    }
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

int plan_for_dicpack(const Options& options, const InputText& input, const PriorityList* priority) {
  int fd = memory_file(input.bytes);
  if (fd < 0) return trouble("cannot hold", options.input);
  LegacyPlan plan;
  load_legacy_plan(options, fd, plan);
  ::close(fd);
  bool fits = report_legacy_plan(options, input, plan);
  if (options.output.empty()) return finish_plan(fits);

  size_t entries = 0;
  FitResult fit = fit_for_dicpack(options, input, plan, priority, entries);
  size_t dropped = 0;
  for (const std::string& reason : fit.reasons) dropped += !reason.empty();
  report("\nFit\n  kept %zu of %zu lines, dropped %zu (the description line always stays)\n",
         line_count(input) - dropped, line_count(input), dropped);
  if (!fit.folded.empty()) {
    std::vector<size_t> folded;
    for (const auto& entry : fit.folded) folded.push_back(entry.first);
    report_group("folded rare special characters into base letters", folded, "");
  }
  for (const auto& [reason, lines] : drops_by_reason(fit)) report_group("dropped, " + reason, lines, "");
  if (fit.fits) {
    report("the output converts: checked with dicpack's own phases (%zu entries)\n", entries);
  } else {
    report("dropping entries cannot make the input fit (see Problems); nothing written\n");
  }
  return write_fit(options, input, fit);
}

}  // namespace dicfit
