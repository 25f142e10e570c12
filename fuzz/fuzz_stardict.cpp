// Fuzz target: dicimport's StarDict reader. The first byte chooses the options (synonyms
// included); three lengths of two bytes each give the .ifo, .idx and .dict files that follow,
// the rest is the .syn file. The .idx and .dict files are unpacked when gzip-compressed.
#include <cstdint>
#include <string>

#include "dicimport/data_file.h"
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
    dicimport::RawFile idx_file, dict_file;
    dicimport::use_bytes(idx_file, idx, "s.idx.gz");
    dicimport::use_bytes(dict_file, dict, "s.dict.dz");
    std::string idx_unpacked = dicimport::read_whole_stream(idx_file, 1 << 20, "too large");
    dicimport::DataFile dict_unpacked;
    dicimport::open_data_file(dict_unpacked, dict_file);
    dicimport::StardictSource source{"s.ifo",      "s.idx.gz",     "s.syn", ifo,
                                     idx_unpacked, &dict_unpacked, syn,     !syn.empty()};
    dicimport::IfoFields fields = dicimport::read_stardict_ifo(source, into);
    dicimport::read_stardict(source, fields, into);
  });
  return 0;
}
