// Test support: dictzip files, whose chunks a reader can unpack one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a dictzip file chunk by chunk: every chunk but the last holds `chunk_length` bytes.
class DictzipBuilder {
 public:
  explicit DictzipBuilder(uint32_t chunk_length) : chunk_length_(chunk_length) {}
  // Adds `count` chunks of the same bytes, compressed once (a gigabyte of zeros takes a megabyte).
  void add_chunks(const std::string& bytes, size_t count = 1);
  // Adds `data` cut into chunks.
  void add_data(const std::string& data);
  // The file: the gzip header with its chunk table, the chunks, the last block and the trailer
  // (`claimed_size` instead of the real unpacked size when given).
  std::string file(const uint64_t* claimed_size = nullptr) const;

 private:
  uint32_t chunk_length_;
  std::vector<std::string> packed_;  // one per chunk
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
};
