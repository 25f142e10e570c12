// Planning for convert: the dictionary loaded and its containers built by convert's own phases,
// in memory and without writing, going on past every limit so that each one can be measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "common/decode.h"
#include "convert/planning.h"
#include "dicfit/options.h"

namespace dicfit {

// One loading of a text (the input, or a candidate output) by convert's loader. Its words and
// what each build makes of them stay in convert's planning run until the next loading.
struct ChunkPlan {
  std::vector<convert::LineFate> fates;  // the fate of every line: lines are numbered as in the loaded text
  SpecialCharacters specials;            // as loading left them (codes in order of first sight)
};

// The sizes of one build as convert reports them, and the limits it goes past.
struct ChunkMeasure {
  convert::IndexMeasure indexes[IndexCount];
  size_t translation_containers = 0;
  uint32_t largest_translation_share = 0;  // the most translation containers one index spans
  std::vector<convert::Breach> breaches;
};

// Loads the text readable from `fd` with convert's loader in planning mode.
void load_chunk_plan(const Options& options, int fd, ChunkPlan& plan);

// Runs convert's phases after loading on the accepted words of the lines with `kept[line - 1]`
// set, and measures the build.
ChunkMeasure build_chunk_plan(const std::vector<char>& kept);

// The measure of what convert built last.
ChunkMeasure measure_last_build();

// Whether a build is within every limit.
inline bool containers_fit(const ChunkMeasure& measure) { return measure.breaches.empty(); }

// The line of the loaded text that a word of a build came from.
inline size_t line_of(const convert::WordEntry& word) { return static_cast<size_t>(word.line); }

// Runs convert's phases on the text readable from `fd` as convert does, with every limit enforced,
// up to the finished word containers, and shows none of convert's messages. Returns whether
// convert converts it without discarding a line; `measure` then holds the sizes of the result.
bool convert_accepts(const Options& options, int fd, ChunkMeasure& measure);

}  // namespace dicfit
