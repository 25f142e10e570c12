// Process-wide state of one convert run: settings from the command line, the RunStatistics
// block, the work buffers and the run's special characters.
#include "convert/run_state.h"

#include "convert/help_chunk.h"
#include "convert/key_index.h"
#include "convert/substitution.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "convert/word_index.h"

namespace convert {

RunSettings g_settings;
RunStatistics g_stats;
WorkBuffers g_buffers;
SpecialCharacters g_specials;
StringPool g_pool;

void reset_run_state() {
  g_settings = {};
  g_stats = {};
  g_buffers = {};
  g_specials = convert_special_characters(&g_settings.layout);
  g_pool = {};
  for (auto& index : g_word_indexes) index.clear();
  g_help_chunk = {};
  reset_built_tables();
}

void reset_built_tables() {
  g_stats.chunks = {};
  g_stats.base_words = 0;
  g_stats.max_word_container_size = 0;
  g_stats.max_translation_container_size = 0;
  g_stats.bytes_saved = 0;
  g_substitutions = {};
  g_translations = {};
  g_word_containers = {};
  g_key_index = {};
}

}  // namespace convert
