// Process-wide state of one dicpack run: settings from the command line, the run statistics and
// the run's special characters.
#include "dicpack/run_state.h"

#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
#include "dicpack/loading.h"
#include "dicpack/output_files.h"

namespace dicpack {

DicpackSettings g_dicpack_settings;
DicpackStatistics g_dicpack_stats;
SpecialCharacters g_dicpack_specials;

void reset_dicpack_state() {
  g_dicpack_settings = {};
  g_dicpack_stats = {};
  g_dicpack_specials = dicpack_special_characters(&g_dicpack_settings.layout);
  g_legacy_entries.clear();
  g_legacy_texts = {};
  g_dictionary_image = {};
  g_key_levels = {};
  g_chunk_list_area = {};
  g_output_files = {};
}

}  // namespace dicpack
