// The convert program: command line, run sequence and the statistics lines between phases.
#include "convert/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/layout_choices.h"
#include "common/message.h"
#include "convert/build.h"
#include "convert/chunk_files.h"
#include "convert/dictionary_loader.h"
#include "convert/help_chunk.h"
#include "convert/index_chunk.h"
#include "convert/limits.h"
#include "convert/run_state.h"

namespace convert {

static const char UsageBanner[] =
    "\nDictionary converter for Dictavo\nVersion 2.0.1-multi (internal dictionary format 21)\n"
    "\nUsage:  convert <layout> <encoding> <description> IN_FILE HELP_FILE OUT_DIR\n\nLayout:\n"
    "\te\tlatin keyboard layout\n\ts\trussian keyboard layout (siemens, alcatel)\n"
    "\tn\trussian keyboard layout (nokia, ericsson)\n\tt\trussian keyboard layout (translit)\n"
    "\t1\tnumeric layout\n\nEncoding:\n\tw\tCP1251 (or latin characters only)\n\tu\tUnicode (UTF8)\n\n"
    "Description is a short text string that will be shown in the header line.\n"
    "IN_FILE should be a plaintext dictionary in form:\n\tword1#translation1\n\tword2#translation2\n\t...\n";

[[noreturn]] static void usage() { fatal("%s", UsageBanner); }

// Statistics lines of the record loop: total chunks, base words, the longest chunk with its keys,
// max chunks on index and corrected chunks.
static void print_chunk_statistics() {
  const RunStatistics& stats = g_run.stats;
  emit_message("Total %i chunks\n", stats.chunks.total_chunks);
  emit_message("Number of base words = %i\n", stats.base_words);
  print_chunk_shape(stats.chunks);
}

// Statistics lines of the finished containers.
static void print_size_statistics() {
  const RunStatistics& stats = g_run.stats;
  emit_message("max word container size = %i\n", stats.max_word_container_size);
  emit_message("max translation container size = %i\n", stats.max_translation_container_size);
  emit_message("bytes saved with compression = %i\n", stats.bytes_saved);
}

// Ends the run with the fatal message of the limit that `breach` goes past.
[[noreturn]] static void stop_at(const Breach& breach) {
  int first_key = breach.keys.keys[0];
  int second_key = breach.keys.keys[1];
  switch (breach.limit) {
    case Limit::translation_containers:
      fatal("fatal: too many translation containers\n");
    case Limit::index_translation_containers:
      fatal("fatal: index %i%i takes more than 16 translation containers\n", first_key, second_key);
    case Limit::key_slot_chunks:
      fatal("fatal: number of chunks on key exceeds 255\n");
    case Limit::word_container_size:
      fatal("fatal: word container for index %i%i exceeds maximum container size\n", first_key, second_key);
  }
  __builtin_unreachable();
}

void print_after_phase(BuildPhase phase) {
  if (const Breach* breach = first_breach(g_run.breaches)) stop_at(*breach);
  switch (phase) {
    case BuildPhase::substitution_table:
      print_load_report(g_run.stats.words_loaded, g_run.stats.lines_discarded, g_run.specials);
      break;
    case BuildPhase::word_records:
      print_chunk_statistics();
      break;
    case BuildPhase::container_headers:
      print_size_statistics();
      break;
  }
}

bool encoding_by_letter(char letter, EncodingMode& mode) {
  if (letter == 'w' || letter == 'W') {
    mode = EncodingMode::cp1251;
  } else if (letter == 'u' || letter == 'U') {
    mode = EncodingMode::utf8;
  } else {
    return false;
  }
  return true;
}

// Drops a double quote at the start, then one at the end of what remains.
static std::string prepare_description(const char* argument) {
  std::string description = argument;
  if (!description.empty() && description.front() == '"') description.erase(0, 1);
  if (!description.empty() && description.back() == '"') description.pop_back();
  return description;
}

// Opens an input file for reading; a directory counts as a file that cannot be opened.
static int open_input(const char* path) {
  int fd = ::open(path, O_RDONLY);
  struct stat info;
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

static void close_input(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

static void create_output_directory(const char* path) {
  struct stat info;
  if (lstat(path, &info) == 0) fatal("Output directory already exists\n");
  if (mkdir(path, 0777) != 0) fatal("Cannot create output directory: %s\n", std::strerror(errno));
}

static void run_convert(int argc, char** argv) {
  if (argc != 7 || std::strlen(argv[1]) != 1 || std::strlen(argv[2]) != 1) usage();
  const NamedLayout* layout = chunk_layout_by_letter(argv[1][0]);
  EncodingMode encoding;
  if (layout == nullptr || !encoding_by_letter(argv[2][0], encoding)) usage();
  start_run(*layout, encoding);
  RunSettings& settings = g_run.settings;
  settings.description = prepare_description(argv[3]);

  settings.input_fd = open_input(argv[4]);
  if (settings.input_fd < 0) fatal("Cannot open input file\n");
  settings.help_fd = open_input(argv[5]);
  if (settings.help_fd < 0) fatal("Cannot open help file\n");
  settings.output_directory = argv[6];
  create_output_directory(argv[6]);

  emit_message("reading dictionary...\n");
  build_help_chunk(settings.help_fd, settings.encoding, settings.layout_help_text);
  close_input(settings.help_fd);
  load_dictionary(settings.input_fd);
  close_input(settings.input_fd);
  build_dictionary(BuildPhase::substitution_table, print_after_phase);

  emit_message("Writing word chunks... ");
  write_word_chunks();
  emit_message("done\n");
  emit_message("Writing translation chunks... ");
  write_translation_chunks();
  emit_message("done\n");
  emit_message("Writing index chunk... ");
  std::vector<uint8_t> index_chunk = build_index_chunk();
  write_chunk_file(IndexChunkNumber, index_chunk.data(), index_chunk.size());
  emit_message("done\n");
}

int convert_main(int argc, char** argv) {
  int status = run_to_exit_status(run_convert, argc, argv);
  // A run that stopped early leaves its input files open; a caller that runs the converter
  // again in the same process must not run out of descriptors.
  close_input(g_run.settings.help_fd);
  close_input(g_run.settings.input_fd);
  return status;
}

}  // namespace convert
