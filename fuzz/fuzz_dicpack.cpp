// Fuzz target: dicpack's whole run in-process. The first bytes choose the layout code (an invalid
// one included), the output faults and the direction; the rest, repeated as often as another
// byte says, is the text on standard input. Both output files go to memory.
#include <cstdint>
#include <string>

#include "dicpack/run.h"
#include "fuzz/fuzz_support.h"

using namespace dicpack;

static MemoryFile g_input_file;

static constexpr size_t MaxInput = 1 << 19;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_input_file = make_memory_file("input");
  use_as_standard_input(g_input_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const LayoutCodes[] = {"er", "se", "te", "ER"};
  InputCursor input{data, size};
  std::string layout = LayoutCodes[input.byte() % 4];
  FaultPlan faults = decode_output_faults(input.byte());
  size_t copies = 1 + input.byte();
  std::string direction = input.bytes(input.byte() % 20);  // past the 15-byte field too
  std::string text = repeated(input.rest(), copies, MaxInput);

  set_memory_file(g_input_file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  {
    FaultInjection output_calls(faults);
    run_quietly(dicpack_main, {"dicpack", layout, direction, "d.dic", "d.idx"});
  }
  return 0;
}
