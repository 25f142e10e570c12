// Random access to the unpacked bytes of a data file (a dictd .dict[.dz], a StarDict
// .dict[.dz]): a plain file is read where asked; a dictzip file unpacks the chunks that hold what
// is asked, once each; another gzip file is unpacked from its start as far as asked. What is
// unpacked is kept, so memory never exceeds the unpacked data, whatever the headers claim.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dicimport/source_file.h"

namespace dicimport {

struct DataFile {
  RawFile* file = nullptr;
  enum Kind { plain, dictzip, gzip } kind = plain;
  // dictzip: the unpacked size of every chunk but the last, each chunk's place in the file (one
  // more than the chunks: the end of the last), and the chunks unpacked so far.
  uint32_t chunk_length = 0;
  std::vector<uint64_t> chunk_starts;
  std::vector<std::string> chunks;
  std::string packed_chunk;
  z_stream inflater{};
  bool inflater_open = false;
  // gzip: the stream and the blocks unpacked from its start.
  std::unique_ptr<ByteStream> stream;
  std::vector<std::string> blocks;
  uint64_t unpacked = 0;  // bytes in `blocks`
  bool size_known = false;
  uint64_t size = 0;  // the unpacked size, once known

  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();
};

void open_data_file(DataFile& data, RawFile& file);

// Sets `out` to the unpacked bytes [offset, offset + length); false when the data ends before
// offset + length.
bool read_data(DataFile& data, uint64_t offset, uint64_t length, std::string& out);

// The unpacked size of the data, for messages (a gzip file is unpacked to its end, without keeping
// what has not been asked for).
uint64_t data_size(DataFile& data);

}  // namespace dicimport
