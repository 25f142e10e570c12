// Process-wide state of one convert run: settings from the command line, the RunStatistics
// block, the work buffers and the run's special characters.
#include "run_state.h"

#include "help_chunk.h"
#include "key_index.h"
#include "string_pool.h"
#include "substitution.h"
#include "translation_containers.h"
#include "word_containers.h"
#include "word_index.h"

RunSettings g_settings;
RunStatistics g_stats;
WorkBuffers g_buffers;
SpecialCharacters g_specials;

void reset_run_state() {
  g_settings = {};
  g_stats = {};
  g_buffers = {};
  g_specials = {};
  g_specials.layout = &g_settings.layout;
  g_pool = {};
  for (auto& index : g_word_indexes) index.clear();
  g_substitutions = {};
  g_help_chunk = {};
  g_translations = {};
  g_word_containers = {};
  g_key_index = {};
}
