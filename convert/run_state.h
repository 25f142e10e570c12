// Process-wide state of one convert run: settings from the command line, the RunStatistics
// block, the work buffers and the run's special characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_rule.h"
#include "common/cp1251_literal.h"
#include "common/decode.h"
#include "common/layouts.h"
#include "common/text_pool.h"

namespace convert {

struct LoadLog;

// Set once while the command line is handled; read by the later phases.
struct RunSettings {
  LayoutTable layout{};         // current LayoutTable; decoding adds the keys of special codes
  ByteText layout_help_text{};  // LayoutHelpText appended to the help text
  uint8_t layout_id = 0;        // stored in the index chunk
  EncodingMode encoding = EncodingMode::cp1251;
  std::string description;       // third argument, enclosing quotes removed
  std::string output_directory;  // sixth argument, unchanged
  int input_fd = -1;             // IN_FILE while it is open
  int help_fd = -1;              // HELP_FILE while it is open
  // A planning run (dicfit) measures every limit of the format instead of stopping at the first
  // one exceeded: the phases go on past the limits, and the planner reads the sizes from the tables.
  bool planning = false;
  LoadLog* load_log = nullptr;  // when set, loading notes every line here instead of warning
};

// Counters and maxima that the run reports. The decoder's working state (unknown characters,
// next special code, special code of ё) lives in `g_specials`; the translation container writer
// and the string pool keep their own cursors.
struct RunStatistics {
  int32_t words_loaded = 0;
  ChunkStatistics chunks;  // total, corrected, longest chunk and its keys, max chunks on index
  int32_t base_words = 0;
  int32_t max_word_container_size = 0;
  int32_t max_translation_container_size = 0;
  int32_t bytes_saved = 0;
  int64_t lines_discarded = 0;
};

// The three work buffers, taken at the very start of the run.
inline constexpr size_t WorkBufferSize = 32768;
struct WorkBuffers {
  std::vector<uint8_t> raw_line;      // each dictionary line as read; the help text after line-end conversion
  std::vector<uint8_t> decoded_line;  // each decoded line; the raw help file
  std::vector<uint8_t> help_text;     // the finished help text, which becomes the help chunk
};

extern RunSettings g_settings;
extern RunStatistics g_stats;
extern WorkBuffers g_buffers;
extern SpecialCharacters g_specials;  // codes 1 to 31, keys written into g_settings.layout
extern StringPool g_pool;             // the word and translation texts and the SubstitutionTable's substrings

// Puts every table of the run back in its starting state (settings, statistics, buffers,
// special characters), so that one process can run the converter more than once.
void reset_run_state();

// Puts back in their starting state the tables built after loading (SubstitutionTable, translation
// containers, word containers, key index) and their statistics, keeping the loaded words, so that
// the phases after loading can run again on another selection of them.
void reset_built_tables();

}  // namespace convert
