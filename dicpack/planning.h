// Planning runs, for dicfit: dicpack's loader and phases after loading measure every limit of the
// legacy format instead of stopping at the first one exceeded, and note the fate of every line.
// A planner reads what they built through these functions, never through the run state itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/decode.h"
#include "common/layout_choices.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/limits.h"
#include "dicpack/loading.h"

namespace dicpack {

// Starts a planning run with `layout`, loads the description line and the dictionary readable
// from `fd`, and runs the phases after loading on every entry: nothing stops it, no line is
// warned about, special characters past the limit are decoded to "?" and noted. Returns what
// became of each line after the description: line n is element n - 1.
std::vector<LineFate> plan_dictionary(const NamedLayout& layout, int fd);

// A normal run of dicpack's loader and phases after loading on the text readable from `fd`, as
// dicpack runs them, every limit enforced and nothing written: whether dicpack converts the text
// without discarding a line. The loader's messages go to the message sink in place.
bool converts(const NamedLayout& layout, int fd);

// What the last planning run loaded: whether the description line holds "#", the special
// characters and the entries.
bool description_has_hash();
const SpecialCharacters& loaded_special_characters();
const std::vector<LegacyWordEntry>& loaded_entries();

// What the last build holds.
const Breaches& limit_breaches();
size_t dictionary_file_size();
size_t chunk_list_entry_count();  // entry 0 included
int32_t max_chunks_on_key();

}  // namespace dicpack
