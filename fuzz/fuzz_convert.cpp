// Fuzz target: convert's whole run in-process. The first bytes choose the layout and encoding
// letters (invalid ones included), the output faults, the description and the help text; the
// rest is the dictionary, repeated as often as another byte says so that inputs reach the
// container and chunk limits. Chunk files go to memory.
#include <cstdint>
#include <string>

#include "convert/run.h"
#include "fuzz/fuzz_support.h"

using namespace convert;

static MemoryFile g_dictionary_file;
static MemoryFile g_help_file;

// Largest dictionary one input expands to.
static constexpr size_t MaxDictionary = 1 << 19;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dictionary_file = make_memory_file("dictionary");
  g_help_file = make_memory_file("help");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char LayoutLetters[] = "etsn1ETSNx";
  static const char EncodingLetters[] = "wuWUx";
  InputCursor input{data, size};
  uint8_t choice = input.byte();
  std::string layout(1, LayoutLetters[choice % 10]);
  std::string encoding(1, EncodingLetters[choice / 10 % 5]);
  FaultPlan faults = decode_output_faults(input.byte());
  size_t copies = 1 + input.byte();
  std::string description = input.bytes(input.byte() % 24);
  size_t help_copies = 1 + input.byte();  // up to 256 copies of 255 bytes: past the help buffer too
  std::string help = repeated(input.bytes(input.byte()), help_copies, MaxDictionary);
  std::string dictionary = repeated(input.rest(), copies, MaxDictionary);

  set_memory_file(g_help_file, reinterpret_cast<const uint8_t*>(help.data()), help.size());
  set_memory_file(g_dictionary_file, reinterpret_cast<const uint8_t*>(dictionary.data()), dictionary.size());
  std::string output = scratch_directory() + "/out";
  {
    FaultInjection output_calls(faults);
    run_quietly(convert_main,
                {"convert", layout, encoding, description, g_dictionary_file.path, g_help_file.path, output});
  }
  remove_directory(output);
  return 0;
}
