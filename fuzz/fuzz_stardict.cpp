// Fuzz target: dicimport's StarDict reader. The first byte chooses the options (synonyms
// included); three lengths of two bytes each give the .ifo, .idx and .dict files that follow,
// the rest is the .syn file. The .idx and .dict files are unpacked when gzip-compressed.
#include <cstdint>
#include <string>

#include "dicimport/source_file.h"
#include "dicimport/stardict_reader.h"
#include "fuzz/dicimport_fuzz.h"
#include "fuzz/fuzz_support.h"

static size_t length(InputCursor& input) { return input.byte() * 256u + input.byte(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputCursor input{data, size};
  dicimport::Import import;
  import.options = decode_import_options(input.byte());
  size_t ifo_length = length(input);
  size_t idx_length = length(input);
  size_t dict_length = length(input);
  std::string ifo = input.bytes(ifo_length);
  std::string idx = input.bytes(idx_length);
  std::string dict = input.bytes(dict_length);
  std::string syn = input.rest();
  run_reader(import, [&](dicimport::Import& into) {
    std::string idx_unpacked = dicimport::unpack_if_gzip(idx, "s.idx.gz");
    std::string dict_unpacked = dicimport::unpack_if_gzip(dict, "s.dict.dz");
    dicimport::StardictSource source{"s.ifo",      "s.idx.gz",    "s.dict.dz", "s.syn",     ifo,
                                     idx_unpacked, dict_unpacked, syn,         !syn.empty()};
    dicimport::read_stardict(source, into);
  });
  return 0;
}
