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

static const char UsageHead[] =
    "Usage: dicview COMMAND DIR [KEYS]\n"
    "       dicview COMMAND DICFILE IDXFILE [KEYS]\n"
    "\n"
    "Reads a dictionary back as the phone reads it. DIR is an output directory of convert;\n"
    "DICFILE and IDXFILE are the dictionary file and the index file of dicpack. The first form\n"
    "is taken when the first path is a directory.\n"
    "\n"
    "Commands:\n";

// One command: its name, whether it takes KEYS, what it does for each format, and its lines in
// the usage text (continuation lines indented to the column of the first).
struct CommandEntry {
  const char* name;
  bool takes_keys;
  void (*on_chunks)(const TypedKeys& typed);
  void (*on_legacy)(const TypedKeys& typed);
  std::string help;
};

static const CommandEntry Commands[] = {
    {"info", false, [](const TypedKeys&) { info_chunks(); }, [](const TypedKeys&) { info_legacy(); },
     "header fields, special characters, substitution table and help text; for convert\n"
     "         output also the fill of each of the 64 word containers against the limit of\n"
     "         " + std::to_string(MaxContainerSize) + " bytes, drawn as a bar\n"},
    {"dump", false, [](const TypedKeys&) { dump_chunks(); }, [](const TypedKeys&) { dump_legacy(); },
     "every entry in storage order, one word#translation line each, in UTF-8\n"},
    {"find", true, find_chunks, find_legacy,
     "the entries whose key sequence begins with KEYS (digits 2 to 9), for example\n"
     "         dicview find DIR 43556\n"},
    {"check", false, [](const TypedKeys&) { check_chunks(); }, [](const TypedKeys&) { check_legacy(); },
     "verifies the structure of the files; names every fault found and ends with\n"
     "         exit status 1 when there is one\n"},
};

[[noreturn]] static void usage() {
  std::string text = UsageHead;
  for (const CommandEntry& command : Commands) {
    std::string name = command.name;
    text += "  " + name + std::string(7 - name.size(), ' ') + command.help;
  }
  fatal("%s", text.c_str());
}

static const CommandEntry& find_command(const char* word) {
  for (const CommandEntry& command : Commands) {
    if (std::strcmp(word, command.name) == 0) return command;
  }
  usage();
}

static void run_dicview(int argc, char** argv) {
  if (argc < 3) usage();
  const CommandEntry& command = find_command(argv[1]);
  int keys = command.takes_keys ? 1 : 0;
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
    command.on_chunks(typed);
  } else {
    load_legacy_dictionary(first, argv[3]);
    command.on_legacy(typed);
  }
}

int dicview_main(int argc, char** argv) {
  int status = run_to_exit_status(run_dicview, argc, argv);
  std::fflush(stdout);
  return status;
}

}  // namespace dicview
