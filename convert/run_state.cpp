// The state of one convert run, in one struct that holds everything the phases share: the
// settings from the command line, the RunStatistics block, the work buffers, the special
// characters and every table the phases build. One process-wide instance; a fresh run is one
// assignment.
#include "convert/run_state.h"

namespace convert {

RunState g_run;

void start_run(const NamedLayout& layout, EncodingMode encoding, bool planning) {
  g_run = {};
  RunSettings& settings = g_run.settings;
  settings.layout = *layout.table;
  settings.layout_help_text = layout.help_text;
  settings.layout_id = layout.id;
  settings.encoding = encoding;
  settings.planning = planning;
  g_run.specials = convert_special_characters(&settings.layout);
  g_run.specials.planning = planning;
  g_run.breaches.stop_at_first = !planning;
  g_run.buffers = {std::vector<uint8_t>(WorkBufferSize, 0), std::vector<uint8_t>(WorkBufferSize, 0),
                   std::vector<uint8_t>(WorkBufferSize, 0)};
}

}  // namespace convert
