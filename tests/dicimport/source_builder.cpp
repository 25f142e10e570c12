// Test support: small dictd databases and StarDict dictionaries written by hand.
#include "tests/dicimport/source_builder.h"

#include <zlib.h>

#include <stdexcept>

#include "tests/support/program_run.h"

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

std::string dictd_number(uint64_t value) {
  static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  do {
    text.insert(text.begin(), Digits[value % 64]);
    value /= 64;
  } while (value != 0);
  return text;
}

void write_dictd(const std::string& stem, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool compressed) {
  std::string index;
  std::string data;
  for (const auto& [headword, definition] : entries) {
    index += headword + "\t" + dictd_number(data.size()) + "\t" + dictd_number(definition.size()) + "\n";
    data += definition;
  }
  write_file(stem + ".index", index);
  if (compressed) {
    write_file(stem + ".dict.dz", gzip(data));
  } else {
    write_file(stem + ".dict", data);
  }
}

static std::string big_endian(uint64_t value, int bytes) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i) text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return text;
}

void write_stardict(const std::string& stem, const StardictBuild& build) {
  std::string idx;
  std::string dict;
  for (const auto& [word, record] : build.records) {
    idx += word + '\0' + big_endian(dict.size(), build.offset_bits / 8) + big_endian(record.size(), 4);
    dict += record;
  }
  std::string ifo = "StarDict's dict ifo file\nversion=3.0.0\nbookname=Hand-made\n";
  if (build.counts) {
    ifo += "wordcount=" + std::to_string(build.records.size()) + "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
  }
  if (build.offset_bits == 64) ifo += "idxoffsetbits=64\n";
  if (!build.type_sequence.empty()) ifo += "sametypesequence=" + build.type_sequence + "\n";
  if (!build.synonyms.empty()) {
    std::string syn;
    for (const auto& [synonym, word] : build.synonyms) syn += synonym + '\0' + big_endian(word, 4);
    write_file(stem + ".syn", syn);
    ifo += "synwordcount=" + std::to_string(build.synonyms.size()) + "\n";
  }
  write_file(stem + ".ifo", ifo + build.extra_ifo);
  write_file(stem + (build.compressed ? ".idx.gz" : ".idx"), build.compressed ? gzip(idx) : idx);
  write_file(stem + (build.compressed ? ".dict.dz" : ".dict"), build.compressed ? gzip(dict) : dict);
}
