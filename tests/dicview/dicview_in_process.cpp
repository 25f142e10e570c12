// Test support: dicview run in-process through `dicview_main`, with what it prints captured, and
// the hand-made files of the smallest dictionaries of both formats.
#include "tests/dicview/dicview_in_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/layouts.h"
#include "common/legacy_format.h"
#include "dicview/dicview.h"

using namespace dicview;

ViewRun view_in_process(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"dicview"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ViewRun run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.status = dicview_main(static_cast<int>(words.size()), argv.data());
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

void write_smallest_chunk_directory(const std::string& directory) {
  mkdir(directory.c_str(), 0777);
  // Base container 0, slot 0 at 150, slots 1 to 72 and the end field all at 154, one chunk entry
  // (record at 154, translation at offset 0), the record of ab with a 1-byte translation, terminator.
  std::string container = bytes_of({0x00, 0x00, 0x96, 0x00});
  for (int i = 0; i < 73; ++i) container += bytes_of({0x9A, 0x00});
  container += bytes_of({0x9A, 0x00, 0x00, 0x00, 0x02, 0x01, 0x61, 0x62, 0x00, 0x00});
  write_file(directory + "/0", container);

  std::string index = bytes_of({0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x04, 0x01, 0xA0,
                                0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x64, 0x65, 0x6D, 0x6F});
  index.resize(32, '\0');
  for (uint8_t key : LayoutTableE) index += static_cast<char>(key);
  index.resize(352, '\0');
  write_file(directory + "/64", index);
  write_file(directory + "/65", " ");
  write_file(directory + "/66", "x");
}

// Little-endian 16- and 32-bit values, stored into `bytes` at `offset`.
static void store(std::string& bytes, size_t offset, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

void write_cat_legacy_files(const std::string& dictionary, const std::string& index) {
  std::string help = bytes_of({21, 0, 13, 0}) + "Help         " + "Help";
  std::string cat = bytes_of({0x0A, 0x00, 0x03, 0x00, 0x63, 0x61, 0x74, 0xEA, 0xEE, 0xF2});
  write_file(dictionary, help + cat);

  std::string file(LegacyIndexFixedSize + 4 * 3, '\0');
  store(file, 0, 2, 1);
  store(file, 2, 1, 4);  // one word
  store(file, 7, 2, 1);
  store(file, 8, 5, 1);
  store(file, 9, 3, 1);
  store(file, 11, 1, 1);  // max chunks on index 1: 1 / 4 + 1
  file.replace(16, 5, "en-ru");
  store(file, 32, LegacyIndexFixedSize, 4);
  store(file, 36, 64, 4);
  const uint32_t level_tables[5] = {320, 336, 464, 1488, 9680};
  for (int level = 0; level < 5; ++level) store(file, 40 + 4 * static_cast<size_t>(level), level_tables[level], 4);
  for (int c = 0; c < 256; ++c) store(file, 64 + static_cast<size_t>(c), LayoutTable1[static_cast<size_t>(c)], 1);
  store(file, 320, 1, 2);          // keys 2: entry 1
  store(file, 336, 2, 2);          // keys 22: entry 2
  store(file, 464 + 2 * 6, 3, 2);  // keys 228: entry 3
  for (int entry = 1; entry <= 3; ++entry) {
    store(file, LegacyIndexFixedSize + 3 * static_cast<size_t>(entry), 21 | 0x800000, 3);
  }
  write_file(index, file);
}
