// The state of one dicpack run, in one struct that holds everything the phases share: the
// settings from the command line and the description line, the run statistics, the special
// characters, the entries and every table the phases build. One process-wide instance; a fresh
// run is one assignment.
#include "dicpack/run_state.h"

namespace dicpack {

RunState g_run;

void start_run(const NamedLayout& layout, bool planning) {
  g_run = {};
  g_run.settings.layout = *layout.table;
  g_run.settings.layout_id = layout.id;
  g_run.settings.planning = planning;
  g_run.specials = dicpack_special_characters(&g_run.settings.layout);
  g_run.specials.planning = planning;
  g_run.breaches.stop_at_first = !planning;
}

}  // namespace dicpack
