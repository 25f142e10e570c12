// Planning runs, for dicfit: convert's loader and phases after loading measure every limit of the
// format instead of stopping at the first one exceeded, note the fate of every line, and build
// again on any selection of the loaded words. A planner reads what they built through these
// functions, never through the run state itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/decode.h"
#include "common/layout_choices.h"
#include "convert/dictionary_loader.h"
#include "convert/key_index.h"
#include "convert/limits.h"
#include "convert/word_index.h"

namespace convert {

// Starts a planning run with `layout` and `encoding` and loads the dictionary readable from `fd`:
// no line is warned about and an empty dictionary is no stop; special characters past the limit
// are decoded to "?" and noted. Returns what became of each line: line n is element n - 1.
std::vector<LineFate> load_for_planning(const NamedLayout& layout, EncodingMode encoding, int fd);

// The special characters as loading left them: codes in order of first sight, their limit and the
// layout that received their keys.
const SpecialCharacters& loaded_special_characters();

// The accepted words of index `index` as loaded, in load order, texts unchanged.
const WordIndex& loaded_words(int index);

// Runs the phases after loading, in fresh tables, on the loaded words of the lines whose
// `kept[line - 1]` is set (a line past the end of `kept` is not kept), noting every limit breach.
void build_selection(const std::vector<char>& kept);

// A normal run of convert's loader and phases after loading on the text readable from `fd`, as
// convert runs them, every limit enforced: whether convert converts the text without discarding a
// line. The loader's messages go to the message sink in place.
bool converts(const NamedLayout& layout, EncodingMode encoding, int fd);

// What the last build (of a planning run or a normal run) holds.
const Breaches& limit_breaches();
// The words of index `index`, with the size of their records; texts as stored (substituted).
const WordIndex& built_words(int index);
const KeySlot& built_key_slot(int index, int slot);

// The sizes of one index in the last build, each what convert builds for it.
struct IndexMeasure {
  int32_t words = 0;
  int32_t container_size = 0;           // the finished word container: header, records and terminator
  int32_t chunks = 0;                   // the ChunkEntries of its header
  uint32_t translation_containers = 0;  // the translation containers its translations span
};
IndexMeasure measure_index(int index);

// Translation containers of the last build.
size_t translation_container_count();

}  // namespace convert
