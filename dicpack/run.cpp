// The dicpack program: command line, layout codes and run sequence.
#include "dicpack/run.h"

#include "common/layout_choices.h"
#include "common/legacy_format.h"
#include "common/limit_breach.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "dicpack/build.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/limits.h"
#include "dicpack/loading.h"
#include "dicpack/output_files.h"
#include "dicpack/run_state.h"

namespace dicpack {

static const char UsageBanner[] =
    "\nDictionary converter for Dictavo\nVersion 1.5-UTF8\n\n"
    "Usage: dicpack {er|se|te} direction dicfile idxfile <TEXTFILE\n"
    "TEXTFILE should be a plaintext dictionary in form:\n word#translation\n word#translation\n ...\n"
    "First line of TEXTFILE should be a short dictionary description\n\n";

[[noreturn]] static void usage() { fatal("%s", UsageBanner); }

// Ends the run with the fatal message of the limit that `breach` goes past.
[[noreturn]] static void stop_at(const Breach& breach) {
  switch (breach.limit) {
    case Limit::word_length:
      fatal("fatal: word %s is longer than 255 bytes\n",
            reinterpret_cast<const char*>(g_run.entries[breach.entry].word));
    case Limit::split_offset:
      fatal("fatal: split offset of word %s exceeds 255\n",
            reinterpret_cast<const char*>(g_run.entries[breach.entry].word));
    case Limit::record_offset:
      fatal("fatal: dictionary file exceeds 8388608 bytes\n");
    case Limit::key_prefix_chunks:
      fatal("fatal: too many chunks on one key\n");
    case Limit::chunk_list_entries:
      fatal("fatal: index needs more than 65535 chunk-list entries\n");
  }
  __builtin_unreachable();
}

// What the run prints once a phase after loading has ended: the first limit breach ends the run
// with its message; otherwise the reusable chunks are counted between "searching for reusable
// chunks... " and "done\n", followed by the chunk statistics.
static void print_after_phase(BuildPhase phase) {
  if (const Breach* breach = first_breach(g_run.breaches)) stop_at(*breach);
  const RunStatistics& stats = g_run.stats;
  switch (phase) {
    case BuildPhase::records:
      emit_message("searching for reusable chunks... ");
      break;
    case BuildPhase::reusable_chunks:
      emit_message("done\n");
      emit_message("Total %i chunks, %i reusable\n", stats.chunks.total_chunks, stats.reusable_chunks);
      print_chunk_shape(stats.chunks);
      break;
    case BuildPhase::chunk_list_area:
      break;
  }
}

static void run_dicpack(int argc, char** argv) {
  if (argc < 5) usage();
  const NamedLayout* layout = legacy_layout_by_code(argv[1]);
  if (layout == nullptr) usage();
  start_run(*layout);
  g_run.settings.direction = argv[2];
  if (g_run.settings.direction.size() > MaxDirectionLength) fatal("fatal: direction is longer than 15 characters\n");
  create_output_files(argv[3], argv[4]);

  emit_message("reading dictionary...\n");
  LineReader input;
  line_reader_open(input, 0);
  read_description(input);
  load_dictionary(input);
  print_load_report(static_cast<int64_t>(g_run.entries.size()), g_run.stats.lines_discarded, g_run.specials);

  build_dictionary(print_after_phase);
  write_dictionary_file();
  write_index_file();
}

int dicpack_main(int argc, char** argv) {
  int status = run_to_exit_status(run_dicpack, argc, argv);
  close_output_files();
  return status;
}

}  // namespace dicpack
