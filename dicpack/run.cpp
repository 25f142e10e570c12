// The dicpack program: command line, layout codes and run sequence.
#include "dicpack/run.h"

#include "common/layout_choices.h"
#include "common/legacy_format.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "dicpack/dictionary_image.h"
#include "dicpack/index_file.h"
#include "dicpack/key_levels.h"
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

void start_dicpack_run(const NamedLayout& layout) {
  reset_dicpack_state();
  g_dicpack_settings.layout = *layout.table;
  g_dicpack_settings.layout_id = layout.id;
}

static void run_dicpack(int argc, char** argv) {
  reset_dicpack_state();
  if (argc < 5) usage();
  const NamedLayout* layout = legacy_layout_by_code(argv[1]);
  if (layout == nullptr) usage();
  start_dicpack_run(*layout);
  g_dicpack_settings.direction = argv[2];
  if (g_dicpack_settings.direction.size() > MaxDirectionLength) {
    fatal("fatal: direction is longer than 15 characters\n");
  }
  create_output_files(argv[3], argv[4]);

  emit_message("reading dictionary...\n");
  LineReader input;
  line_reader_open(input, 0);
  read_description(input);
  load_dictionary(input);
  print_load_report(static_cast<int64_t>(g_legacy_entries.size()), g_dicpack_stats.lines_discarded, g_dicpack_specials);

  create_key_levels();
  build_records();
  report_chunks();
  build_chunk_list_area();
  write_dictionary_file();
  write_index_file();
}

int dicpack_main(int argc, char** argv) {
  int status = run_to_exit_status(run_dicpack, argc, argv);
  close_output_files();
  return status;
}

}  // namespace dicpack
