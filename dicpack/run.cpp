// The dicpack program: command line, layout codes and run sequence.
#include "run.h"

#include <cstring>

#include "dictionary_image.h"
#include "index_file.h"
#include "key_levels.h"
#include "line_reader.h"
#include "loading.h"
#include "message.h"
#include "output_files.h"
#include "run_state.h"

static const char UsageBanner[] =
    "\nDictionary converter for Dictavo\nVersion 1.5-UTF8\n\n"
    "Usage: dicpack {er|se|te} direction dicfile idxfile <TEXTFILE\n"
    "TEXTFILE should be a plaintext dictionary in form:\n word#translation\n word#translation\n ...\n"
    "First line of TEXTFILE should be a short dictionary description\n\n";

static constexpr size_t MaxDirectionLength = 15;  // the header's 16-byte field keeps a terminating zero

// Translit layout with Я and я on key 7 instead of 9.
static constexpr LayoutTable LayoutTableTe = make_layout({{7, "я"}}, LayoutTableT);

// The layout codes, compared exactly, with their table and the layout id of the index file.
struct LegacyLayoutChoice {
  const char* code;
  const LayoutTable* table;
  uint8_t id;
};
static const LegacyLayoutChoice LegacyLayoutChoices[] = {
    {"er", &LayoutTable1, 0}, {"se", &LayoutTableN, 1}, {"te", &LayoutTableTe, 2}};

[[noreturn]] static void usage() { fatal("%s", UsageBanner); }

static void select_layout(const char* code) {
  for (const LegacyLayoutChoice& choice : LegacyLayoutChoices) {
    if (std::strcmp(code, choice.code) == 0) {
      g_dicpack_settings.layout = *choice.table;
      g_dicpack_settings.layout_id = choice.id;
      return;
    }
  }
  usage();
}

static void print_load_report() {
  emit_message("%zu words loaded, %lld lines discarded\n", g_legacy_entries.size(),
               g_dicpack_stats.lines_discarded);
  if (g_dicpack_specials.count > 0) emit_message("%i special characters found\n", g_dicpack_specials.count);
  if (g_dicpack_specials.unknown_characters > 0) {
    emit_message("%i unknown characters found\n", g_dicpack_specials.unknown_characters);
  }
}

static void run_dicpack(int argc, char** argv) {
  reset_dicpack_state();
  if (argc < 5) usage();
  select_layout(argv[1]);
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
  print_load_report();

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
