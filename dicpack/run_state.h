// The state of one dicpack run, in one struct that holds everything the phases share: the
// settings from the command line and the description line, the run statistics, the special
// characters, the entries and every table the phases build. One process-wide instance; a fresh
// run is one assignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_rule.h"
#include "common/decode.h"
#include "common/layout_choices.h"
#include "common/layouts.h"
#include "common/text_pool.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
#include "dicpack/limits.h"
#include "dicpack/loading.h"
#include "dicpack/output_files.h"

namespace dicpack {

// Set while the command line and the description line are handled; read by the later phases.
struct RunSettings {
  LayoutTable layout{};            // current LayoutTable; decoding adds the keys of special codes
  uint8_t layout_id = 0;           // 0 "er", 1 "se", 2 "te"; stored in the index file
  std::string direction;           // second argument, at most 15 bytes
  std::vector<uint8_t> help_text;  // text of the help record
  // A planning run (dicfit) measures every limit instead of stopping at the first one exceeded:
  // loading notes the fate of every line instead of warning or stopping, the phases after loading
  // note every limit breach and go on, and the planner reads the tables.
  bool planning = false;
};

// Counters that the run reports. Unknown characters and the special count live in the special
// characters.
struct RunStatistics {
  long long lines_discarded = 0;
  int32_t reusable_chunks = 0;
  ChunkStatistics chunks;  // total, corrected, longest chunk and its keys, max chunks on index
};

// A planning run's own: what loading would have stopped at, and the fate of every line.
struct PlanningState {
  bool description_has_hash = false;  // dicpack would stop at the description line
  std::vector<LineFate> line_fates;   // line n after the description is `line_fates[n - 1]`
};

struct RunState {
  RunSettings settings;
  RunStatistics stats;
  SpecialCharacters specials;            // codes 128 to 191, keys written into settings.layout
  std::vector<LegacyWordEntry> entries;  // the accepted lines, in load order
  StringPool texts;                      // the words and translations, each NUL-terminated
  DictionaryImage dictionary_image;
  KeyLevels key_levels;
  ChunkListArea chunk_list_area;
  OutputFiles output_files;
  Breaches breaches;  // the limits the dictionary goes past; a normal run ends at the first
  PlanningState planning;
};

extern RunState g_run;

// Starts a run: every table in its starting state and the layout chosen. The command line comes
// first; a planner starts a planning run.
void start_run(const NamedLayout& layout, bool planning = false);

}  // namespace dicpack
