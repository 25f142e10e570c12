// Random access to the unpacked bytes of a data file (a dictd .dict[.dz], a StarDict
// .dict[.dz]): a plain file is read where asked; a dictzip file unpacks the chunks that hold what
// is asked, once each; another gzip file is unpacked from its start as far as asked. What is
// unpacked is kept, so memory never exceeds the unpacked data, whatever the headers claim.
#include "dicimport/data_file.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "dicimport/problem.h"

namespace dicimport {

// The unpacked bytes of a gzip data file kept per block.
static constexpr size_t GzipBlockSize = 1 << 20;
// The bytes that may follow a dictzip file's last chunk before its trailer: the compressed data's
// empty last block.
static constexpr uint64_t MaxFinalBlock = 16;

DataFile::~DataFile() {
  if (inflater_open) inflateEnd(&inflater);
}

// The offset just past the zero byte that ends the text at `at`, or 0 when `header` ends first.
static size_t past_zero(const unsigned char* header, size_t size, size_t at) {
  const void* zero = at < size ? std::memchr(header + at, 0, size - at) : nullptr;
  return zero == nullptr ? 0 : static_cast<size_t>(static_cast<const unsigned char*>(zero) - header) + 1;
}

// Reads the chunk table of a dictzip header: the gzip header's extra field "RA" with its version
// (1), the unpacked chunk length, the chunk count and each chunk's packed size. The chunks end
// where the compressed data does, but for its empty last block of a few bytes and the 8 bytes of
// the gzip trailer; a file whose chunks end elsewhere is read as a plain gzip file instead.
static bool read_chunk_table(DataFile& data) {
  std::vector<unsigned char> header(static_cast<size_t>(std::min<uint64_t>(data.file->size, 12 + 65535 + 4096)));
  size_t size = read_raw(*data.file, 0, reinterpret_cast<char*>(header.data()), header.size());
  if (size < 12 || header[2] != 8 || (header[3] & 4) == 0) return false;
  size_t extra_end = 12 + get_le16(&header[10]);
  if (extra_end > size) return false;
  uint32_t chunk_length = 0;
  std::vector<uint32_t> packed_sizes;
  for (size_t at = 12; at + 4 <= extra_end;) {
    size_t length = get_le16(&header[at + 2]);
    if (at + 4 + length > extra_end) return false;
    if (header[at] == 'R' && header[at + 1] == 'A' && length >= 6 && get_le16(&header[at + 4]) == 1) {
      chunk_length = get_le16(&header[at + 6]);
      size_t count = get_le16(&header[at + 8]);
      if (6 + 2 * count > length) return false;
      for (size_t k = 0; k < count; ++k) packed_sizes.push_back(get_le16(&header[at + 10 + 2 * k]));
    }
    at += 4 + length;
  }
  if (chunk_length == 0 || packed_sizes.empty()) return false;
  size_t data_start = extra_end;
  if (header[3] & 8) data_start = past_zero(header.data(), size, data_start);                   // file name
  if (data_start && (header[3] & 16)) data_start = past_zero(header.data(), size, data_start);  // comment
  if (data_start == 0) return false;
  if (header[3] & 2) data_start += 2;  // header checksum
  uint64_t start = data_start;
  data.chunk_starts.push_back(start);
  for (uint32_t packed : packed_sizes) data.chunk_starts.push_back(start += packed);
  if (start + 8 > data.file->size || data.file->size - (start + 8) > MaxFinalBlock) {
    data.chunk_starts.clear();
    return false;
  }
  data.chunk_length = chunk_length;
  data.chunks.resize(packed_sizes.size());
  return true;
}

void open_data_file(DataFile& data, RawFile& file) {
  data.file = &file;
  char start[2];
  if (!has_gzip_signature(start, read_raw(file, 0, start, 2))) {
    data.kind = DataFile::plain;
    data.size_known = true;
    data.size = file.size;
  } else if (read_chunk_table(data)) {
    data.kind = DataFile::dictzip;
    if (inflateInit2(&data.inflater, -15) != Z_OK) fail("%s: cannot start unpacking: out of memory", file.name.c_str());
    data.inflater_open = true;
  } else {
    data.kind = DataFile::gzip;
    data.stream = std::make_unique<ByteStream>();
    open_stream(*data.stream, file);
  }
}

[[noreturn]] static void damaged(const DataFile& data, const char* reason) {
  fail("%s: the compressed data is damaged (%s); copy or download the file again", data.file->name.c_str(), reason);
}

// Unpacks chunk `number` of a dictzip file: every chunk but the last holds exactly the chunk
// length, the last at most that.
static const std::string& chunk(DataFile& data, size_t number) {
  std::string& unpacked = data.chunks[number];
  if (!unpacked.empty()) return unpacked;
  uint64_t start = data.chunk_starts[number];
  size_t packed_size = static_cast<size_t>(data.chunk_starts[number + 1] - start);
  data.packed_chunk.resize(packed_size);
  if (read_raw(*data.file, start, data.packed_chunk.data(), packed_size) != packed_size)
    damaged(data, "file cut short");
  unpacked.resize(data.chunk_length + 1);
  z_stream& z = data.inflater;
  inflateReset(&z);
  z.next_in = reinterpret_cast<Bytef*>(data.packed_chunk.data());
  z.avail_in = static_cast<uInt>(packed_size);
  z.next_out = reinterpret_cast<Bytef*>(unpacked.data());
  z.avail_out = static_cast<uInt>(unpacked.size());
  int result = inflate(&z, Z_SYNC_FLUSH);
  size_t made = unpacked.size() - z.avail_out;
  bool last = number + 1 == data.chunks.size();
  if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) damaged(data, z.msg ? z.msg : "bad chunk");
  if (made > data.chunk_length || (!last && made != data.chunk_length) || (!last && result == Z_STREAM_END)) {
    damaged(data, "a chunk does not unpack to its length");
  }
  unpacked.resize(made);
  return unpacked;
}

// Unpacks the next block of a gzip file; false at its end.
static bool unpack_block(DataFile& data) {
  std::string block(GzipBlockSize, '\0');
  block.resize(read_stream_full(*data.stream, block.data(), block.size()));
  if (block.empty()) {
    data.size_known = true;
    data.size = data.unpacked;
    return false;
  }
  data.unpacked += block.size();
  data.blocks.push_back(std::move(block));
  return true;
}

bool read_data(DataFile& data, uint64_t offset, uint64_t length, std::string& out) {
  out.clear();
  if (data.size_known && (offset > data.size || length > data.size - offset)) return false;
  if (data.kind == DataFile::plain) {
    out.resize(static_cast<size_t>(length));
    return read_raw(*data.file, offset, out.data(), out.size()) == length;
  }
  uint64_t block_length = data.kind == DataFile::dictzip ? data.chunk_length : GzipBlockSize;
  uint64_t end = offset + length;
  for (uint64_t at = offset; at < end;) {
    uint64_t number = at / block_length;
    const std::string* block;
    if (data.kind == DataFile::dictzip) {
      if (number >= data.chunks.size()) return false;
      block = &chunk(data, static_cast<size_t>(number));
    } else {
      while (number >= data.blocks.size()) {
        if (!unpack_block(data)) return false;
      }
      block = &data.blocks[static_cast<size_t>(number)];
    }
    uint64_t within = at - number * block_length;
    if (within >= block->size()) return false;
    size_t take = static_cast<size_t>(std::min<uint64_t>(block->size() - within, end - at));
    out.append(block->data() + within, take);
    at += take;
  }
  return true;
}

uint64_t data_size(DataFile& data) {
  if (data.size_known) return data.size;
  if (data.kind == DataFile::dictzip) {
    data.size = uint64_t{data.chunk_length} * (data.chunks.size() - 1) + chunk(data, data.chunks.size() - 1).size();
  } else {
    std::vector<char> scratch(GzipBlockSize);
    uint64_t total = data.unpacked;
    while (size_t got = read_stream(*data.stream, scratch.data(), scratch.size())) total += got;
    data.size = total;
  }
  data.size_known = true;
  return data.size;
}

}  // namespace dicimport
