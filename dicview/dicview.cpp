// The dicview program: command line and the choice between the two dictionary formats.
#include "dicview/dicview.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/file_bytes.h"
#include "dicview/legacy_reader.h"
#include "common/message.h"

namespace dicview {

static const char UsageText[] =
    "Usage: dicview COMMAND DIR [KEYS]\n"
    "       dicview COMMAND DICFILE IDXFILE [KEYS]\n"
    "\n"
    "Reads a dictionary back as the phone reads it. DIR is an output directory of convert;\n"
    "DICFILE and IDXFILE are the dictionary file and the index file of dicpack. The first form\n"
    "is taken when the first path is a directory.\n"
    "\n"
    "Commands:\n"
    "  info   header fields, special characters, substitution table and help text; for convert\n"
    "         output also the fill of each of the 64 word containers against the limit of\n"
    "         16356 bytes, drawn as a bar\n"
    "  dump   every entry in storage order, one word#translation line each, in UTF-8\n"
    "  find   the entries whose key sequence begins with KEYS (digits 2 to 9), for example\n"
    "         dicview find DIR 43556\n"
    "  check  verifies the structure of the files; names every fault found and ends with\n"
    "         exit status 1 when there is one\n";

enum class Command { info, dump, find, check };

[[noreturn]] static void usage() { fatal("%s", UsageText); }

static Command parse_command(const char* word) {
  if (std::strcmp(word, "info") == 0) return Command::info;
  if (std::strcmp(word, "dump") == 0) return Command::dump;
  if (std::strcmp(word, "find") == 0) return Command::find;
  if (std::strcmp(word, "check") == 0) return Command::check;
  usage();
}

static void run_on_chunks(Command command, const TypedKeys& typed) {
  switch (command) {
    case Command::info:
      return info_chunks();
    case Command::dump:
      return dump_chunks();
    case Command::find:
      return find_chunks(typed);
    case Command::check:
      return check_chunks();
  }
}

static void run_on_legacy(Command command, const TypedKeys& typed) {
  switch (command) {
    case Command::info:
      return info_legacy();
    case Command::dump:
      return dump_legacy();
    case Command::find:
      return find_legacy(typed);
    case Command::check:
      return check_legacy();
  }
}

static void run_dicview(int argc, char** argv) {
  if (argc < 3) usage();
  Command command = parse_command(argv[1]);
  int keys = command == Command::find ? 1 : 0;
  std::string first = argv[2];
  bool directory = is_directory(first);
  if (directory ? argc != 3 + keys : argc != 4 + keys) {
    if (!directory && argc == 3 + keys) {
      fatal("%s: not a directory (a dicpack dictionary is read from DICFILE IDXFILE)\n", first.c_str());
    }
    usage();
  }
  TypedKeys typed{};
  if (keys != 0) typed = parse_keys(argv[argc - 1]);
  if (directory) {
    load_chunk_directory(first);
    run_on_chunks(command, typed);
  } else {
    load_legacy_dictionary(first, argv[3]);
    run_on_legacy(command, typed);
  }
}

int dicview_main(int argc, char** argv) {
  int status = run_to_exit_status(run_dicview, argc, argv);
  std::fflush(stdout);
  return status;
}

}  // namespace dicview
