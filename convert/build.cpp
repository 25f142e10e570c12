// The phases after loading, in one function that convert's run and dicfit both call: the
// SubstitutionTable, the record loop, and the finished word containers.
#include "convert/build.h"

#include "convert/key_index.h"
#include "convert/limits.h"
#include "convert/substitution.h"
#include "convert/word_containers.h"
#include "convert/word_records.h"

namespace convert {

static void finish_word_containers() {
  append_terminators();
  assemble_container_headers();
}

// The work of each BuildPhase, in the order of the enum.
static void (*const PhaseWork[])() = {build_substitution_table, build_word_records, finish_word_containers};

void build_dictionary(BuildPhase first, void (*after_phase)(BuildPhase phase)) {
  run_phases(PhaseWork, first, after_phase);
}

}  // namespace convert
