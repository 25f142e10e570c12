// serve: the dictionary in a web browser as the phone shows it, served on this computer after the
// dictionary passes check.
#include <cstring>
#include <string>

#include "common/message.h"
#include "dicview/check_report.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/dicview.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"
#include "dicview/preview_api.h"
#include "dicview/preview_server.h"

namespace dicview {

static ServeAddress g_serve_address;

// Takes only one to five decimal digits, so std::stoi cannot overflow; "8080" gives 8080, while
// "99999" passes the digit test and fails the range test, and "", "-1" or "80a" give -1 and a
// trouble message.
static int port_number(const std::string& text) {
  bool digits = !text.empty() && text.size() <= 5;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  int port = digits ? std::stoi(text) : -1;
  if (port < 0 || port > 65535) {
    trouble("--port takes a port number from 0 to 65535 (0: any free port), not \"%s\"\n", text.c_str());
  }
  return port;
}

// Takes --port and --bind from the words after argv[1], either as "--port=N" or as "--port N", and
// moves every other word down to index `kept`; the count returned covers argv[0], argv[1] and the
// words kept. Of repeated options, the last one wins. A bare "--" is kept, and any other word
// starting with "--" is an unknown option.
int take_serve_options(int argc, char** argv) {
  g_serve_address = {};
  int kept = 2;
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    std::string name = word.substr(0, word.find('='));
    if (name != "--port" && name != "--bind") {
      if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
        trouble("unknown option '%s' for 'serve' (it takes --port N and --bind ADDR)\n", word.c_str());
      }
      argv[kept++] = argv[i];
      continue;
    }
    std::string value;
    // The option name is shorter than the word only when the word holds '=', so "--port=" gives an
    // empty value, which port_number rejects.
    if (name.size() < word.size()) {
      value = word.substr(name.size() + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      trouble("%s needs a value: --port N or --bind ADDR\n", name.c_str());
    }
    if (name == "--port") {
      g_serve_address.port = port_number(value);
    } else if (value.empty()) {
      trouble("--bind takes an address of this computer, such as 127.0.0.1\n");
    } else {
      g_serve_address.bind = value;
    }
  }
  return kept;
}

// Checks the dictionary read, as check does, and serves it when check finds no fault.
static int serve_dictionary(bool chunks, const std::string& files) {
  // The check runs without its success output, and the flag is set back so that later checks
  // report as usual.
  g_check_passed_quietly = true;
  int status = chunks ? check_chunks() : check_legacy();
  g_check_passed_quietly = false;
  if (status != StatusSuccess) {
    emit_message("not serving a dictionary with faults: make it again with %s\n", chunks ? "convert" : "dicpack");
    return StatusTrouble;
  }
  // The preview's answers are prepared before run_preview_server starts listening.
  prepare_preview(chunks, files);
  return run_preview_server(files, g_serve_address);
}

int serve_chunks(const TypedKeys&) { return serve_dictionary(true, g_chunks.directory); }

int serve_legacy(const TypedKeys&) {
  // Both legacy paths are joined with a blank into the FILES text that the server prints.
  return serve_dictionary(false, g_legacy.dictionary.path + " " + g_legacy.index.path);
}

}  // namespace dicview
