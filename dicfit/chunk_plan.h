// Planning for convert: the dictionary loaded and its containers built by convert's own phases,
// in memory and without writing, going on past every limit so that each one can be measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/decode.h"
#include "convert/dictionary_loader.h"
#include "convert/word_index.h"
#include "dicfit/options.h"

namespace dicfit {

// One loading of a text (the input, or a candidate output) by convert's loader.
struct ChunkPlan {
  convert::LoadLog log;        // the fate of every line: lines are numbered as in the loaded text
  SpecialCharacters specials;  // as loading left them (codes in order of first sight)
  struct Word {
    size_t line;               // its line in the loaded text
    convert::WordEntry entry;  // as loaded; the record loop rewrites the text, so it is restored before each build
    size_t text;               // where its loaded text (and NUL) stands in `original_texts`
  };
  std::vector<Word> words[IndexCount];  // the accepted words of each index, in load order
  std::vector<uint8_t> original_texts;
  std::vector<size_t> built_lines[IndexCount];  // per index, the line of each word of the last build
  std::vector<size_t> built_words[IndexCount];  // per index, the place in `words` of each word of the last build
};

// The sizes of one build, each exactly what convert would build for the same words.
struct ChunkMeasure {
  int32_t bytes[IndexCount] = {};  // word container: header, records and terminator
  int32_t words[IndexCount] = {};
  int32_t chunks[IndexCount] = {};
  uint32_t translation_containers[IndexCount] = {};  // containers the index's translations span
  size_t total_translation_containers = 0;
  uint32_t largest_translation_share = 0;  // the most containers one index spans
  struct CrowdedSlot {
    int index;
    int slot;
    int32_t chunks;
  };
  std::vector<CrowdedSlot> crowded_slots;  // key slots with more than MaxChunksOnSlot chunks
};

// Loads the text readable from `fd` with convert's loader in planning mode.
void load_chunk_plan(const Options& options, int fd, ChunkPlan& plan);

// Runs convert's phases after loading (substitution table, record loop, terminators) on the
// accepted words of the lines with `kept[line - 1]` set, and measures every container.
ChunkMeasure build_chunk_plan(ChunkPlan& plan, const std::vector<char>& kept);

// Whether every container of a build is within the limits.
bool containers_fit(const ChunkMeasure& measure);

// Runs convert's phases on the text readable from `fd` as convert does, with every limit enforced,
// up to the finished word containers. Returns whether convert converts it without discarding a
// line; `measure` then holds the sizes of the result. A refusal's message is printed as convert
// prints it.
bool convert_accepts(const Options& options, int fd, ChunkMeasure& measure);

// The line of the word at `ordinal` of index `index` in the last build.
inline size_t built_line(const ChunkPlan& plan, int index, size_t ordinal) { return plan.built_lines[index][ordinal]; }

}  // namespace dicfit
