// The bytes of dicimport's sources, for the tests that write small ones by hand and the benchmark
// generator that writes large ones: a dictd database and a StarDict dictionary.
#include "tests/support/import_sources.h"

// Base 64 with Digits as the digit values: 100 is 1*64 + 36, giving Digits[1] 'B' then Digits[36]
// 'k', so "Bk".
std::string dictd_number(uint64_t value) {
  static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // A do-while so that 0 gives "A" rather than an empty string.
  do {
    text.insert(text.begin(), Digits[value % 64]);
    value /= 64;
  } while (value != 0);
  return text;
}

std::string dictd_index_line(const std::string& headword, uint64_t offset, uint64_t length) {
  return headword + "\t" + dictd_number(offset) + "\t" + dictd_number(length) + "\n";
}

// Each offset is the data size before that definition is appended, so definitions sit back to
// back: "Haus\n house\n" (12 bytes) gets offset "A" and length "M", and the next entry starts at
// offset 12, "M".
DictdFiles dictd_files(const std::vector<std::pair<std::string, std::string>>& entries) {
  DictdFiles files;
  for (const auto& [headword, definition] : entries) {
    files.index += dictd_index_line(headword, files.data.size(), definition.size());
    files.data += definition;
  }
  return files;
}

// StarDict's numbers are stored most significant byte first.
static std::string big_endian(uint64_t value, int bytes) {
  std::string text;
  // e.g. value 258 with 4 bytes gives 00 00 01 02.
  for (int i = bytes - 1; i >= 0; --i) text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return text;
}

StardictFiles stardict_files(const StardictBuild& build) {
  StardictFiles files;
  for (const auto& [word, record] : build.records) {
    // An .idx entry is the word, a NUL, its offset in offset_bits / 8 bytes (4 or 8) and its size
    // in 4 bytes.
    files.idx += word + '\0' + big_endian(files.dict.size(), build.offset_bits / 8) + big_endian(record.size(), 4);
    files.dict += record;
  }
  files.ifo = "StarDict's dict ifo file\nversion=" + build.version + "\nbookname=" + build.book_name + "\n";
  // wordcount and idxfilesize come from the records and the finished .idx, so this must follow the
  // loop.
  if (build.counts) {
    files.ifo += "wordcount=" + std::to_string(build.records.size()) +
                 "\nidxfilesize=" + std::to_string(files.idx.size()) + "\n";
  }
  if (build.offset_bits == 64) files.ifo += "idxoffsetbits=64\n";
  if (!build.type_sequence.empty()) files.ifo += "sametypesequence=" + build.type_sequence + "\n";
  if (!build.synonyms.empty()) {
    // A .syn entry is the synonym, a NUL and its word's number in 4 bytes; synwordcount is written
    // only when there are synonyms.
    for (const auto& [synonym, word] : build.synonyms) files.syn += synonym + '\0' + big_endian(word, 4);
    files.ifo += "synwordcount=" + std::to_string(build.synonyms.size()) + "\n";
  }
  files.ifo += build.extra_ifo;
  return files;
}
