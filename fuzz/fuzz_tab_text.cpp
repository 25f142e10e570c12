// Fuzz target: dicimport's reader of tab-separated text. The first byte chooses the options,
// the rest is the text, unpacked when it is gzip-compressed.
#include <cstdint>
#include <string>

#include "dicimport/source_file.h"
#include "dicimport/tab_reader.h"
#include "fuzz/dicimport_fuzz.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputCursor input{data, size};
  dicimport::Import import;
  import.options = decode_import_options(input.byte());
  std::string text = input.rest();
  run_reader(import, [&](dicimport::Import& into) {
    dicimport::RawFile file;
    dicimport::use_bytes(file, text, "t.txt");
    dicimport::ByteStream stream;
    dicimport::open_stream(stream, file);
    dicimport::read_tab_text(stream, "t.txt", into);
  });
  return 0;
}
