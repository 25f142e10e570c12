// Test support: small dictd databases and StarDict dictionaries written by hand.
#include "tests/dicimport/source_builder.h"

#include <zlib.h>

#include <stdexcept>

#include "tests/support/program_run.h"

// Compresses in one call: windowBits 15 + 16 makes zlib write a gzip header and trailer, the
// buffer sized by deflateBound lets a single Z_FINISH end the stream, anything but Z_STREAM_END
// throws, and the string is cut to total_out.
std::string gzip(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The index is written uncompressed either way; only the data goes through gzip.
void write_dictd(const std::string& stem, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool compressed) {
  DictdFiles files = dictd_files(entries);
  write_file(stem + ".index", files.index);
  if (compressed) {
    write_file(stem + ".dict.dz", gzip(files.data));
  } else {
    write_file(stem + ".dict", files.data);
  }
}

// The .syn file is written only when there are synonyms; the compressed flag turns both .idx and
// .dict into gzip under the .idx.gz and .dict.dz names.
void write_stardict(const std::string& stem, const StardictBuild& build) {
  StardictFiles files = stardict_files(build);
  if (!build.synonyms.empty()) write_file(stem + ".syn", files.syn);
  write_file(stem + ".ifo", files.ifo);
  write_file(stem + (build.compressed ? ".idx.gz" : ".idx"), build.compressed ? gzip(files.idx) : files.idx);
  write_file(stem + (build.compressed ? ".dict.dz" : ".dict"), build.compressed ? gzip(files.dict) : files.dict);
}
