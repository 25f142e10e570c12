// Process-wide state of one dicpack run: settings from the command line, the run statistics and
// the run's special characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_rule.h"
#include "common/decode.h"
#include "common/layouts.h"

namespace dicpack {

struct LegacyLoadLog;

// Set while the command line and the description line are handled; read by the later phases.
struct DicpackSettings {
  LayoutTable layout{};            // current LayoutTable; decoding adds the keys of special codes
  uint8_t layout_id = 0;           // 0 "er", 1 "se", 2 "te"; stored in the index file
  std::string direction;           // second argument, at most 15 bytes
  std::vector<uint8_t> help_text;  // text of the help record
  // A planning run (dicfit) measures every limit instead of stopping at the first one exceeded.
  bool planning = false;
  LegacyLoadLog* load_log = nullptr;  // when set, loading notes every line here instead of warning
};

// Counters that the run reports. Unknown characters and the special count live in
// `g_dicpack_specials`.
struct DicpackStatistics {
  long long lines_discarded = 0;
  int32_t reusable_chunks = 0;
  ChunkStatistics chunks;  // total, corrected, longest chunk and its keys, max chunks on index
};

extern DicpackSettings g_dicpack_settings;
extern DicpackStatistics g_dicpack_stats;
extern SpecialCharacters g_dicpack_specials;  // codes 128 to 191, keys written into g_dicpack_settings.layout

// Puts every table of the run back in its starting state, so that one process can run the
// converter more than once.
void reset_dicpack_state();

}  // namespace dicpack
