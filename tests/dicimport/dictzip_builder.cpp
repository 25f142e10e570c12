// Test support: dictzip files, whose chunks a reader can unpack one at a time.
#include "tests/dicimport/dictzip_builder.h"

#include <zlib.h>

#include <stdexcept>

// `bytes` compressed as raw deflate data that ends on a byte with the compressor's state reset,
// so that it can be unpacked without what comes before it.
static std::string packed_chunk(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0) throw std::runtime_error("deflate failed");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

void DictzipBuilder::add_chunks(const std::string& bytes, size_t count) {
  std::string packed = packed_chunk(bytes);
  uint32_t crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  for (size_t i = 0; i < count; ++i) {
    packed_.push_back(packed);
    crc_ = static_cast<uint32_t>(crc32_combine(crc_, crc, static_cast<z_off_t>(bytes.size())));
    size_ += bytes.size();
  }
}

void DictzipBuilder::add_data(const std::string& data) {
  for (size_t at = 0; at < data.size(); at += chunk_length_) add_chunks(data.substr(at, chunk_length_));
}

static void put_little_endian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string DictzipBuilder::file(const uint64_t* claimed_size) const {
  std::string table = "RA";
  put_little_endian(table, 6 + 2 * packed_.size(), 2);
  put_little_endian(table, 1, 2);  // version
  put_little_endian(table, chunk_length_, 2);
  put_little_endian(table, packed_.size(), 2);
  for (const std::string& packed : packed_) put_little_endian(table, packed.size(), 2);
  std::string out = "\x1f\x8b\x08\x04";  // gzip, deflate, an extra field
  out.append(6, '\0');                   // time, flags, system
  put_little_endian(out, table.size(), 2);
  out += table;
  for (const std::string& packed : packed_) out += packed;
  out += std::string("\x03\x00", 2);  // the empty last block
  put_little_endian(out, crc_, 4);
  put_little_endian(out, claimed_size ? *claimed_size : size_, 4);
  return out;
}
