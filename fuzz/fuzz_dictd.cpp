// Fuzz target: dicimport's dictd reader. The first byte chooses the options, the next a length
// of the index (times 16, plus the byte after it), then come the index and the data file, which
// is unpacked when it is gzip-compressed (by chunks when it is a dictzip file).
#include <cstdint>
#include <string>

#include "dicimport/data_file.h"
#include "dicimport/dictd_reader.h"
#include "fuzz/dicimport_fuzz.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputCursor input{data, size};
  dicimport::Import import;
  import.options = decode_import_options(input.byte());
  size_t index_length = input.byte() * 16u + input.byte();
  std::string index = input.bytes(index_length);
  std::string packed = input.rest();
  run_reader(import, [&](dicimport::Import& into) {
    dicimport::RawFile index_file, data_file;
    dicimport::use_bytes(index_file, index, "d.index");
    dicimport::use_bytes(data_file, packed, "d.dict.dz");
    dicimport::DataFile unpacked;
    dicimport::open_data_file(unpacked, data_file);
    dicimport::read_dictd(dicimport::DictdSource{&index_file, &unpacked}, into);
  });
  return 0;
}
