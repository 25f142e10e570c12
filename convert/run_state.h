// The state of one convert run, in one struct that holds everything the phases share: the
// settings from the command line, the RunStatistics block, the work buffers, the special
// characters and every table the phases build. One process-wide instance; a fresh run is one
// assignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/chunk_format.h"
#include "common/chunk_rule.h"
#include "common/cp1251_literal.h"
#include "common/decode.h"
#include "common/layout_choices.h"
#include "common/layouts.h"
#include "common/text_pool.h"
#include "convert/dictionary_loader.h"
#include "convert/help_chunk.h"
#include "convert/key_index.h"
#include "convert/limits.h"
#include "convert/substitution.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "convert/word_index.h"

namespace convert {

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
  // one exceeded: loading notes the fate of every line instead of warning, the phases after
  // loading note every limit breach and go on, and the planner reads the tables.
  bool planning = false;
};

// Counters and maxima that the run reports. The decoder's working state (unknown characters,
// next special code, special code of ё) lives in the special characters; the translation
// container writer and the string pool keep their own cursors.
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

// A planning run's own: the fate of every line while loading, and the words as loaded, texts
// unchanged (the record loop rewrites the texts of the WordIndexes), from which each build takes
// its selection.
struct PlanningState {
  std::vector<LineFate> line_fates;  // line n of the dictionary file is `line_fates[n - 1]`
  WordIndex loaded_words[IndexCount];
  StringPool loaded_texts;
};

struct RunState {
  RunSettings settings;
  RunStatistics stats;
  WorkBuffers buffers;
  SpecialCharacters specials;  // codes 1 to 31, keys written into settings.layout
  StringPool pool;             // the word and translation texts and the SubstitutionTable's substrings
  WordIndex word_indexes[IndexCount];
  HelpChunk help_chunk;
  SubstitutionTable substitutions;
  TranslationContainers translations;
  WordContainers word_containers;
  KeyIndex key_index;
  Breaches breaches;  // the limits the dictionary goes past; a normal run ends at the first
  PlanningState planning;
};

extern RunState g_run;

// Starts a run: every table in its starting state, the work buffers taken, the layout and the
// encoding chosen. The command line comes first; a planner starts a planning run.
void start_run(const NamedLayout& layout, EncodingMode encoding, bool planning = false);

}  // namespace convert
