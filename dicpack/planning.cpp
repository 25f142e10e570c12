// Planning runs, for dicfit: dicpack's loader and phases after loading measure every limit of the
// legacy format instead of stopping at the first one exceeded, and note the fate of every line.
// A planner reads what they built through these functions, never through the run state itself.
#include "dicpack/planning.h"

#include <utility>

#include "common/legacy_format.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "dicpack/build.h"
#include "dicpack/run_state.h"

namespace dicpack {

// Loads the description line and the dictionary readable from `fd` into a fresh run.
static void load(const NamedLayout& layout, int fd, bool planning) {
  start_run(layout, planning);
  LineReader reader;
  line_reader_open(reader, fd);
  read_description(reader);
  load_dictionary(reader);
}

std::vector<LineFate> plan_dictionary(const NamedLayout& layout, int fd) {
  load(layout, fd, true);
  build_dictionary();
  return std::move(g_run.planning.line_fates);
}

bool converts(const NamedLayout& layout, int fd) {
  try {
    load(layout, fd, false);
    if (g_run.stats.lines_discarded != 0) return false;
    build_dictionary();
  } catch (const FatalError&) {
    return false;
  }
  return g_run.breaches.breaches.empty();
}

bool description_has_hash() { return g_run.planning.description_has_hash; }
const SpecialCharacters& loaded_special_characters() { return g_run.specials; }
const std::vector<LegacyWordEntry>& loaded_entries() { return g_run.entries; }
const Breaches& limit_breaches() { return g_run.breaches; }
size_t dictionary_file_size() { return g_run.dictionary_image.bytes.size(); }
size_t chunk_list_entry_count() { return g_run.chunk_list_area.bytes.size() / ChunkListEntryWidth; }
int32_t max_chunks_on_key() { return g_run.stats.chunks.max_chunks_on_index; }

}  // namespace dicpack
