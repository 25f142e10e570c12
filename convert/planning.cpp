// Planning runs, for dicfit: convert's loader and phases after loading measure every limit of the
// format instead of stopping at the first one exceeded, note the fate of every line, and build
// again on any selection of the loaded words. A planner reads what they built through these
// functions, never through the run state itself.
#include "convert/planning.h"

#include <utility>

#include "common/message.h"
#include "convert/build.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"

namespace convert {

std::vector<LineFate> load_for_planning(const NamedLayout& layout, EncodingMode encoding, int fd) {
  start_run(layout, encoding, true);
  load_dictionary(fd);
  PlanningState& planning = g_run.planning;
  for (int index = 0; index < IndexCount; ++index) planning.loaded_words[index].swap(g_run.word_indexes[index]);
  std::swap(planning.loaded_texts, g_run.pool);
  return std::move(planning.line_fates);
}
const SpecialCharacters& loaded_special_characters() { return g_run.specials; }
const WordIndex& loaded_words(int index) { return g_run.planning.loaded_words[index]; }

void build_selection(const std::vector<char>& kept) {
  // A fresh run state that keeps only what loading made: the settings, with the keys the special
  // codes gave the layout, the special characters and the loaded words.
  RunSettings settings = g_run.settings;
  SpecialCharacters specials = g_run.specials;
  PlanningState planning = std::move(g_run.planning);
  g_run = {};
  g_run.settings = settings;
  g_run.specials = specials;
  g_run.specials.layout = &g_run.settings.layout;
  g_run.breaches.stop_at_first = false;
  g_run.planning = std::move(planning);

  for (int index = 0; index < IndexCount; ++index) {
    g_run.word_indexes[index].reserve(g_run.planning.loaded_words[index].size());
    for (const WordEntry& loaded : g_run.planning.loaded_words[index]) {
      size_t line = static_cast<size_t>(loaded.line);
      if (line > kept.size() || !kept[line - 1]) continue;
      // The record loop rewrites the word's text: the build takes a copy of its own.
      WordEntry& entry = add_word_entry(index);
      entry = loaded;
      entry.text = pool_store(g_run.pool, loaded.text, static_cast<size_t>(loaded.length));
      g_run.stats.words_loaded += 1;
    }
  }
  build_dictionary();
}

bool converts(const NamedLayout& layout, EncodingMode encoding, int fd) {
  try {
    start_run(layout, encoding);
    load_dictionary(fd);
    if (g_run.stats.lines_discarded != 0) return false;
    build_dictionary();
  } catch (const FatalError&) {
    return false;
  }
  return g_run.breaches.breaches.empty();
}

const Breaches& limit_breaches() { return g_run.breaches; }
const WordIndex& built_words(int index) { return g_run.word_indexes[index]; }
const KeySlot& built_key_slot(int index, int slot) { return key_slot(index, slot); }

IndexMeasure measure_index(int index) {
  IndexMeasure measure;
  const WordIndex& words = g_run.word_indexes[index];
  if (words.empty()) return measure;
  measure.words = static_cast<int32_t>(words.size());
  measure.container_size = g_run.word_containers[index].finished_size;
  measure.chunks = container_chunk_count(index);
  measure.translation_containers = translation_containers_spanned(index);
  return measure;
}

size_t translation_container_count() { return g_run.translations.list.size(); }

}  // namespace convert
