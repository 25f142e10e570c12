// The dicview program: command line and the choice between the two dictionary formats.
#include "dicview/dicview.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/message.h"
#include "dicview/check_report.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/file_bytes.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"
#include "dicview/word_keys.h"

namespace dicview {

static const char VersionLine[] = "dicview (Dictavo) 1.0\n";

static const char UsageHead[] =
    "Usage: dicview COMMAND DIR [KEYS]\n"
    "       dicview COMMAND DICFILE IDXFILE [KEYS]\n"
    "       dicview serve DIR | DICFILE IDXFILE [--port N] [--bind ADDR]\n"
    "       dicview diff [--summary] [--keys] OLD NEW\n"
    "       dicview --help | --version\n"
    "\n"
    "Reads a dictionary back as the phone reads it. DIR is an output directory of convert;\n"
    "DICFILE and IDXFILE are the dictionary file and the index file of dicpack. The first form\n"
    "is taken when the first path is a directory. OLD and NEW are each DIR or DICFILE IDXFILE.\n"
    "\n"
    "Commands:\n";

static const char UsageTail[] =
    "\n"
    "Exit status: 0 success; 1 a negative answer (find: no word begins with KEYS; check: faults\n"
    "found; diff: the builds differ); 2 trouble (a usage error, a file that cannot be read, a\n"
    "dictionary that dump, find, info or diff cannot read, output that cannot be written).\n";

// One command: its name, whether it takes KEYS, whether a dictionary that cannot be read is its
// answer (check: faults found) rather than trouble, what it does for each format (returning its
// exit status), its lines in the usage text (continuation lines indented to the column of the
// first), and for a command with options what takes them out of the command line (keeping them
// for the command) before its paths are read. diff, which compares two builds rather than reading
// one dictionary, has `on_two_builds` instead of a handler per format, called with the words left
// (it takes its own options).
struct CommandEntry {
  const char* name;
  bool takes_keys;
  bool answers_unreadable;
  int (*on_chunks)(const TypedKeys& typed);
  int (*on_legacy)(const TypedKeys& typed);
  std::string help;
  int (*take_options)(int argc, char** argv) = nullptr;
  int (*on_two_builds)(int argc, char** argv) = nullptr;
};

static const CommandEntry Commands[] = {
    {"info", false, false,
     [](const TypedKeys&) {
       info_chunks();
       return StatusSuccess;
     },
     [](const TypedKeys&) {
       info_legacy();
       return StatusSuccess;
     },
     "header fields, special characters, substitution table and help text; for convert\n"
     "         output also the fill of each of the 64 word containers against the limit of\n"
     "         " +
         std::to_string(MaxContainerSize) + " bytes, drawn as a bar\n"},
    {"dump", false, false,
     [](const TypedKeys&) {
       dump_chunks();
       return StatusSuccess;
     },
     [](const TypedKeys&) {
       dump_legacy();
       return StatusSuccess;
     },
     "every entry in storage order, one word#translation line each, in UTF-8\n"},
    {"find", true, false, find_chunks, find_legacy,
     "the entries whose key sequence begins with KEYS (digits 2 to 9, or a word\n"
     "         typed in its letters), for example dicview find DIR 43556 or dicview find\n"
     "         DIR hello; exit status 1 when there is none\n"},
    {"check", false, true, [](const TypedKeys&) { return check_chunks(); },
     [](const TypedKeys&) { return check_legacy(); },
     "verifies the structure of the files; names every fault found and ends with\n"
     "         exit status 1 when there is one\n"},
    {"serve", false, false, serve_chunks, serve_legacy,
     "shows the dictionary in a web browser as the phone shows it, once it passes\n"
     "         check: a phone screen beside its keypad at http://127.0.0.1:8080/ (--port N,\n"
     "         0 for any free port; --bind ADDR); runs until interrupted\n",
     take_serve_options},
    {"diff", false, false, nullptr, nullptr,
     "what changed from build OLD to build NEW, in UTF-8: the header fields that differ\n"
     "         (~ FIELD: OLD -> NEW), then the entries only one shows (- word#translation,\n"
     "         + word#translation), grouped by word in the order of their keys; --summary\n"
     "         prints counts only, --keys also the key sequences whose first shown entry\n"
     "         changed (* KEYS: OLD -> NEW); exit status 1 when the builds differ\n",
     nullptr, diff_builds},
};

static std::string usage_text() {
  std::string text = UsageHead;
  for (const CommandEntry& command : Commands) {
    std::string name = command.name;
    text += "  " + name + std::string(7 - name.size(), ' ') + command.help;
  }
  return text + UsageTail;
}

void usage_error(const std::string& what) { trouble("%s%s", what.c_str(), usage_text().c_str()); }

static const CommandEntry& find_command(const char* word) {
  for (const CommandEntry& command : Commands) {
    if (std::strcmp(word, command.name) == 0) return command;
  }
  usage_error("unknown command '" + std::string(word) + "'\n");
}

bool names_directory(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) trouble("%s: no such file or directory\n", path.c_str());
    trouble("%s: %s\n", path.c_str(), std::strerror(errno));
  }
  return S_ISDIR(info.st_mode);
}

// Takes the command's options, reads the dictionary that the paths name and runs the command on
// it; diff is handed the paths of its two builds.
static int run_command(const CommandEntry& command, int argc, char** argv) {
  if (command.take_options != nullptr) argc = command.take_options(argc, argv);
  if (command.on_two_builds != nullptr) return command.on_two_builds(argc, argv);
  int keys = command.takes_keys ? 1 : 0;
  std::string wrong_count = "wrong number of arguments for '" + std::string(command.name) + "'\n";
  if (argc < 3 + keys) usage_error(wrong_count);
  std::string first = argv[2];
  bool directory = names_directory(first);
  if (directory ? argc != 3 + keys : argc != 4 + keys) {
    if (!directory && argc == 3 + keys) {
      trouble("%s: not a directory (a dicpack dictionary is read from DICFILE IDXFILE)\n", first.c_str());
    }
    usage_error(wrong_count);
  }
  auto load = [&] {
    if (directory) {
      load_chunk_directory(first);
    } else {
      load_legacy_dictionary(first, argv[3]);
    }
  };
  if (command.answers_unreadable) {
    g_check = {};
    if (!check_part(load)) return finish_check("");
  } else {
    load();
  }
  TypedKeys typed{};
  if (keys != 0) typed = keys_argument(argv[argc - 1], directory);
  return directory ? command.on_chunks(typed) : command.on_legacy(typed);
}

static int run_dicview(int argc, char** argv) {
  if (argc < 2) usage_error("");
  std::string word = argv[1];
  if (word == "--help") {
    write_out(usage_text());
    return StatusSuccess;
  }
  if (word == "--version") {
    write_out(VersionLine);
    return StatusSuccess;
  }
  return run_command(find_command(argv[1]), argc, argv);
}

int dicview_main(int argc, char** argv) {
  begin_output();
  int status = StatusTrouble;
  try {
    status = run_dicview(argc, argv);
  } catch (const TroubleError&) {
  } catch (const FatalError&) {
  } catch (const std::bad_alloc&) {
    emit_message("fatal: out of memory\n");
  }
  if (!flush_output()) status = StatusTrouble;
  return status;
}

}  // namespace dicview
