// The phases after loading, in one function that dicpack's run and dicfit both call: the
// dictionary image with the key levels, the reusable chunks, and the chunk-list area.
#include "dicpack/build.h"

#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
#include "dicpack/limits.h"

namespace dicpack {

static void build_records_and_levels() {
  create_key_levels();
  build_records();
}

// The work of each BuildPhase, in the order of the enum.
static void (*const PhaseWork[])() = {build_records_and_levels, count_all_reusable_chunks, build_chunk_list_area};

void build_dictionary(void (*after_phase)(BuildPhase phase)) {
  run_phases(PhaseWork, BuildPhase::records, after_phase);
}

}  // namespace dicpack
