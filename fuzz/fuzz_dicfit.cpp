// Fuzz target: dicfit's plan and fit in-process on arbitrary input. The first byte chooses convert
// or dicpack, the layout, the encoding, --fold and --transliterate; the next says how often the
// rest is repeated, so that inputs reach the format's limits; the third chooses --shorten and its
// bytes, and --priority with a list made of the dictionary's own words; the rest is the dictionary.
// Every output dicfit writes must be converted by the real converter's run (its files go to
// memory); anything else stops the fuzzer.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/run.h"
#include "dicfit/dicfit.h"
#include "dicpack/run.h"
#include "fuzz/fuzz_support.h"

static MemoryFile g_dictionary_file;
static MemoryFile g_help_file;
static MemoryFile g_fitted_file;  // dicpack's standard input
static MemoryFile g_priority_file;

// Largest dictionary one input expands to.
static constexpr size_t MaxDictionary = 1 << 18;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dictionary_file = make_memory_file("dictionary");
  g_help_file = make_memory_file("help");
  g_fitted_file = make_memory_file("fitted");
  g_priority_file = make_memory_file("priority");
  use_as_standard_input(g_fitted_file);
  return 0;
}

// A priority list of the words of every other line of `dictionary`, the last first.
static std::string priority_list(const std::string& dictionary) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t line = 0; start < dictionary.size(); ++line) {
    size_t end = dictionary.find('\n', start);
    if (end == std::string::npos) end = dictionary.size();
    if (line % 2 == 1) words.push_back(dictionary.substr(start, std::min(dictionary.find('#', start), end) - start));
    start = end + 1;
  }
  std::string list;
  for (auto word = words.rbegin(); word != words.rend(); ++word) list += *word + "\n";
  return list;
}

static std::string read_whole(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  std::fclose(file);
  return bytes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const Layouts[] = {"e", "s", "n", "t", "1"};
  static const char* const LegacyCodes[] = {"er", "se", "te"};
  InputCursor input{data, size};
  uint8_t choice = input.byte();
  bool legacy = choice & 1;
  bool fold = choice & 2;
  std::string encoding = choice & 4 ? "w" : "u";
  bool transliterate = choice & 0x80;
  std::string layout = legacy ? LegacyCodes[(choice & 0x7F) / 8 % 3] : Layouts[(choice & 0x7F) / 8 % 5];
  size_t copies = 1 + input.byte();
  uint8_t extras = input.byte();
  std::string dictionary = repeated(input.rest(), copies, MaxDictionary);
  set_memory_file(g_dictionary_file, reinterpret_cast<const uint8_t*>(dictionary.data()), dictionary.size());

  std::string fitted = scratch_directory() + "/fitted.txt";
  ::unlink(fitted.c_str());
  std::vector<std::string> arguments = {"dicfit", "-o", fitted};
  if (fold && (legacy || encoding == "u")) arguments.push_back("--fold");
  if (transliterate && (legacy || encoding == "u")) arguments.push_back("--transliterate");
  if (extras & 1) arguments.insert(arguments.end(), {"--shorten", std::to_string(1 + (extras >> 2) * 8)});
  if (extras & 2) {
    std::string list = priority_list(dictionary);
    set_memory_file(g_priority_file, reinterpret_cast<const uint8_t*>(list.data()), list.size());
    arguments.insert(arguments.end(), {"--priority", g_priority_file.path});
  }
  if (legacy) {
    arguments.insert(arguments.end(), {"--legacy", layout, g_dictionary_file.path});
  } else {
    arguments.insert(arguments.end(), {layout, encoding, g_dictionary_file.path});
  }
  int status = run_quietly(dicfit::dicfit_main, arguments);
  struct stat info;
  bool written = ::stat(fitted.c_str(), &info) == 0;
  if (status == 2 || written != (status == 0)) {
    std::fprintf(stderr, "dicfit ended with status %i and %s an output\n", status, written ? "wrote" : "did not write");
    std::abort();
  }
  if (!written) return 0;

  int converted;
  {
    FaultPlan no_faults;
    no_faults.keep_nothing = true;  // the converter's files go nowhere; only its verdict counts
    FaultInjection output_calls(no_faults);
    if (legacy) {
      std::string text = read_whole(fitted);
      set_memory_file(g_fitted_file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
      converted = run_quietly(dicpack::dicpack_main, {"dicpack", layout, "fuzz", "d.dic", "d.idx"});
    } else {
      std::string output = scratch_directory() + "/out";
      converted =
          run_quietly(convert::convert_main, {"convert", layout, encoding, "fuzz", fitted, g_help_file.path, output});
      remove_directory(output);
    }
  }
  if (converted != 0) {
    std::fprintf(stderr, "the converter refused dicfit's output (status %i)\n", converted);
    std::abort();
  }
  return 0;
}
