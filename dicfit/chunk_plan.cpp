// Planning for convert: the dictionary loaded and its containers built by convert's own phases,
// in memory and without writing, going on past every limit so that each one can be measured.
#include "dicfit/chunk_plan.h"

#include <cstring>

#include "common/message.h"
#include "convert/key_index.h"
#include "convert/run.h"
#include "convert/run_state.h"
#include "convert/substitution.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "convert/word_records.h"

namespace dicfit {

using namespace convert;

void load_chunk_plan(const Options& options, int fd, ChunkPlan& plan) {
  start_run(*options.layout, options.encoding);
  g_settings.planning = true;
  g_specials.planning = true;
  plan = {};
  g_settings.load_log = &plan.log;
  load_dictionary(fd);
  g_settings.load_log = nullptr;
  plan.specials = g_specials;

  for (size_t line = 1; line <= plan.log.lines.size(); ++line) {
    const LineFate& fate = plan.log.lines[line - 1];
    if (fate.reason != nullptr) continue;
    const WordEntry& entry = g_word_indexes[fate.index][static_cast<size_t>(fate.ordinal)];
    size_t text = plan.original_texts.size();
    plan.original_texts.insert(plan.original_texts.end(), entry.text, entry.text + entry.length + 1);
    plan.words[fate.index].push_back({line, entry, text});
  }
}

ChunkMeasure build_chunk_plan(ChunkPlan& plan, const std::vector<char>& kept) {
  reset_built_tables();
  g_stats.words_loaded = 0;
  for (int index = 0; index < IndexCount; ++index) {
    WordIndex& words = g_word_indexes[index];
    words.clear();
    plan.built_lines[index].clear();
    plan.built_words[index].clear();
    for (size_t w = 0; w < plan.words[index].size(); ++w) {
      const ChunkPlan::Word& word = plan.words[index][w];
      if (!kept[word.line - 1]) continue;
      plan.built_words[index].push_back(w);
      WordEntry& entry = words.emplace_back(word.entry);
      std::memcpy(entry.text, plan.original_texts.data() + word.text, static_cast<size_t>(entry.length) + 1);
      plan.built_lines[index].push_back(word.line);
      g_stats.words_loaded += 1;
    }
  }
  build_substitution_table();
  build_word_records();
  append_terminators();

  ChunkMeasure measure;
  for (int index = 0; index < IndexCount; ++index) {
    if (g_word_indexes[index].empty()) continue;
    int32_t header = container_header_size(index);
    measure.bytes[index] = g_word_containers[index].fill + header;
    measure.words[index] = static_cast<int32_t>(g_word_indexes[index].size());
    measure.chunks[index] =
        static_cast<int32_t>((static_cast<size_t>(header) - FirstChunkEntryOffset) / ChunkEntrySize);
    uint32_t span = g_translations.last_containers[index] - g_translations.base_containers[index] + 1;
    measure.translation_containers[index] = span;
    if (span > measure.largest_translation_share) measure.largest_translation_share = span;
    for (int slot = 0; slot < SlotsPerIndex; ++slot) {
      int32_t chunks = key_slot(index, slot).chunk.chunk_count;
      if (chunks > MaxChunksOnSlot) measure.crowded_slots.push_back({index, slot, chunks});
    }
  }
  measure.total_translation_containers = g_translations.list.size();
  return measure;
}

bool containers_fit(const ChunkMeasure& measure) {
  for (int index = 0; index < IndexCount; ++index) {
    if (measure.bytes[index] > MaxContainerSize) return false;
    if (measure.translation_containers[index] > MaxContainerDelta + 1) return false;
  }
  return measure.total_translation_containers <= MaxTranslationContainers && measure.crowded_slots.empty();
}

bool convert_accepts(const Options& options, int fd, ChunkMeasure& measure) {
  LoadLog log;              // keeps warnings off the screen; a discarded line is a refusal here
  g_messages_muted = true;  // a stop is the answer here, and convert's message is not dicfit's
  try {
    start_run(*options.layout, options.encoding);
    g_settings.load_log = &log;
    load_dictionary(fd);
    g_settings.load_log = nullptr;
    bool accepted = g_stats.words_loaded != 0 && g_stats.lines_discarded == 0;
    if (accepted) {
      build_substitution_table();
      build_word_records();
      append_terminators();
      assemble_container_headers();
    }
    g_messages_muted = false;
    if (!accepted) return false;
  } catch (const FatalError&) {
    g_settings.load_log = nullptr;
    g_messages_muted = false;
    return false;
  }
  measure = {};
  for (int index = 0; index < IndexCount; ++index) {
    if (g_word_indexes[index].empty()) continue;
    measure.bytes[index] = g_word_containers[index].fill;
    measure.words[index] = static_cast<int32_t>(g_word_indexes[index].size());
    int32_t header = container_header_size(index);
    measure.chunks[index] =
        static_cast<int32_t>((static_cast<size_t>(header) - FirstChunkEntryOffset) / ChunkEntrySize);
    uint32_t span = g_translations.last_containers[index] - g_translations.base_containers[index] + 1;
    measure.translation_containers[index] = span;
    if (span > measure.largest_translation_share) measure.largest_translation_share = span;
  }
  measure.total_translation_containers = g_translations.list.size();
  return true;
}

}  // namespace dicfit
