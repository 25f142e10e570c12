// convert's and dicpack's output read back by dicview: dump gives back every accepted entry, find
// finds exactly the entries of every key prefix, check passes, and a corrupted header, chunk entry
// or record is reported by check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/key_prefix.h"
#include "dicview/legacy_reader.h"
#include "tests/dicview/dicview_in_process.h"
#include "tests/dicview/generated_dictionary.h"
#include "tests/dicview/round_trip_support.h"

using namespace dicview;

namespace {

// The samples directory is set at build time through SAMPLES_DIR.
const std::string SampleDictionary = std::string(SAMPLES_DIR) + "/en-ru.txt";
const std::string SampleHelp = std::string(SAMPLES_DIR) + "/help.txt";

// Converts `dictionary` with the real binary into `dir`/out and reads it back every way.
void expect_convert_round_trip(const ScratchDir& dir, const std::string& dictionary_path, const std::string& layout,
                               const std::string& encoding, const std::vector<ExpectedEntry>& entries) {
  std::string out = dir.file("out");
  ProgramResult converted =
      run_program(CONVERT_BINARY, {layout, encoding, "Round trip", dictionary_path, SampleHelp, out});
  // Without a converted directory the dump, check and find steps would only repeat this failure.
  ASSERT_EQ(converted.status, 0) << converted.err;

  // Dump and check run as separate processes of the real binary, so exit statuses and printed text
  // are checked exactly as a user sees them.
  ProgramResult dump = run_program(DICVIEW_BINARY, {"dump", out});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(sorted_lines(dump.out), sorted_lines(entries));
  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.err, "");

  // The in-process load may print to standard error; that text is captured and dropped so it does
  // not clutter the test log.
  testing::internal::CaptureStderr();
  load_chunk_directory(out);
  testing::internal::GetCapturedStderr();
  // Find runs on the directory loaded just above, so the load must come first; prefixes run from 1
  // to 4 keys.
  expect_find_exact(entries, 1, 4, find_chunks);
  expect_word_keys(entries, true);
}

TEST(ConvertRoundTrip, ShippedSample) {
  ScratchDir dir;
  std::vector<ExpectedEntry> entries = entries_of(read_file(SampleDictionary), LayoutTableE, false);
  // Guards against a sample that yields few accepted entries, which would let the round trip pass
  // on almost nothing.
  ASSERT_GT(entries.size(), 250u);
  expect_convert_round_trip(dir, SampleDictionary, "e", "u", entries);
}

TEST(ConvertRoundTrip, GeneratedForEveryLayoutAndEncoding) {
  const LayoutCase cases[] = {
      {"e", &LayoutTableE, WordScript::latin},    {"1", &LayoutTable1, WordScript::latin_digits},
      {"s", &LayoutTableS, WordScript::cyrillic}, {"n", &LayoutTableN, WordScript::cyrillic},
      {"t", &LayoutTableT, WordScript::cyrillic},
  };
  // The seed goes up once per dictionary, so the ten layout and encoding pairs (five layouts, two
  // encodings) each get their own generated words.
  uint32_t seed = 1;
  for (const LayoutCase& c : cases) {
    for (EncodingMode encoding : {EncodingMode::utf8, EncodingMode::cp1251}) {
      // Convert names UTF-8 with "u" and CP1251 with "w".
      const char* letter = encoding == EncodingMode::utf8 ? "u" : "w";
      SCOPED_TRACE(std::string("layout ") + c.layout + ", encoding " + letter);
      GeneratedDictionary dictionary = generate_dictionary(c.script, encoding, *c.table, seed++);
      ScratchDir dir;
      write_file(dir.file("dictionary.txt"), dictionary.text);
      expect_convert_round_trip(dir, dir.file("dictionary.txt"), c.layout, letter, dictionary.entries);
    }
  }
}

// Changes one byte of a file.
void change_byte(const std::string& path, size_t offset, uint8_t value) {
  std::string bytes = read_file(path);
  // at() throws std::out_of_range for an offset past the end of the file.
  bytes.at(offset) = static_cast<char>(value);
  write_file(path, bytes);
}

uint32_t le16(const std::string& bytes, size_t offset) {
  // Little-endian: the byte at offset is the low byte, so bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8;
}

// Offset of the second word record of a word container.
size_t second_record(const std::string& container) {
  // The 16-bit value at 148 is taken as the offset of the first record, as the "header byte of the
  // first record" case below also does.
  size_t first = le16(container, 148);
  auto length_byte = static_cast<uint8_t>(container[first + 1]);
  // Skips a 3-byte header when the second byte is 0xC0 or more, otherwise a 2-byte one, then the
  // count in the first byte's low five bits; first 200, second byte 0x10, first byte 0x05 give 200
  // + 2 + 5 = 207.
  return first + (length_byte >= 0xC0 ? 3 : 2) + (static_cast<uint8_t>(container[first]) & 0x1F);
}

TEST(ConvertRoundTrip, CorruptedBytesAreReported) {
  struct Case {
    const char* what;
    int chunk;
    std::function<size_t(const std::string&)> offset;  // of the byte to change, in the chunk's bytes
    uint8_t value;
    const char* message;
  };
  const Case cases[] = {
      {"word count in the index chunk", 64, [](const std::string&) { return size_t{2}; }, 0x00,
       "word count is 256, but the word containers hold 306 words"},
      {"key of 'e' in the key table", 64, [](const std::string&) { return size_t{32 + 'e'}; }, 5,
       "internal code 101 has key 5, but layout e gives it 3"},
      {"record offset of the first chunk entry", 0, [](const std::string&) { return size_t{150}; }, 0xFF,
       "key slot 0 (keys 22): chunk entry at offset 150 points at"},
      {"translation offset of the last chunk entry", 0, [](const std::string& c) { return le16(c, 148) - 2; }, 0x55,
       "names the translation at container"},
      {"header byte of the first record", 0, [](const std::string& c) { return size_t{le16(c, 148)}; }, 0x3F,
       "begins a chunk but takes 2 bytes from the record before it"},
      {"header byte of the second record", 0, second_record, 0xE1, "takes a prefix of 7 bytes"},
  };
  // Each case converts the sample afresh into its own directory, so one corruption never carries
  // into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string out = dir.file("out");
    ASSERT_EQ(run_program(CONVERT_BINARY, {"e", "u", "Sample", SampleDictionary, SampleHelp, out}).status, 0);
    std::string path = out + "/" + std::to_string(c.chunk);
    // The offset is computed from the chunk's bytes before the change, so offsets that depend on
    // the chunk's content point into the unchanged layout.
    change_byte(path, c.offset(read_file(path)), c.value);
    ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("check failed: "), std::string::npos) << check.err;
    for (const char* command : {"dump", "info"}) {
      int status = run_program(DICVIEW_BINARY, {command, out}).status;
      // After corruption dump and info may end with 0 or 2; the test only requires that they end
      // with one of those statuses.
      EXPECT_TRUE(status == 0 || status == 2) << command;
    }
  }
}

// A file written by another tool may hold a word byte from 127 to 191 that equals a substitution
// code; the phone reads it as that code. Here ё (CP1251 184) becomes code 184 for "ст".
TEST(ConvertRoundTrip, WordByteReadAsSubstitutionCodeIsNamed) {
  ScratchDir dir;
  std::string out = dir.file("out");
  // ёлка#fir tree, всё#everything, кот#cat in CP1251.
  write_file(dir.file("dictionary.txt"),
             bytes_of({0xB8, 0xEB, 0xEA, 0xE0, '#', 'f', 'i',  'r',  ' ',  't',  'r', 'e', 'e', '\n', 0xE2,
                       0xF1, 0xB8, '#',  'a',  'l', 'l', '\n', 0xEA, 0xEE, 0xF2, '#', 'c', 'a', 't',  '\n'}));
  ASSERT_EQ(run_program(CONVERT_BINARY, {"s", "w", "Words", dir.file("dictionary.txt"), SampleHelp, out}).status, 0);
  // The freshly converted directory must pass check first, so the warnings below come only from
  // the substitution entries appended next.
  ASSERT_EQ(run_program(DICVIEW_BINARY, {"check", out}).status, 0);

  std::string index = read_file(out + "/64");
  // Counts the 3-byte entries after the first 352 bytes; with 2 entries the loop adds "qq" fillers
  // for codes 129 to 183 so that the next entry is code 184.
  size_t entries = (index.size() - 352) / 3;
  for (size_t code = 127 + entries; code < 184; ++code) index += bytes_of({'q', 'q', 0});
  index += bytes_of({0xF1, 0xF2, 0});  // code 184: "ст"
  write_file(out + "/64", index);

  ProgramResult check = run_program(DICVIEW_BINARY, {"check", out});
  EXPECT_EQ(check.status, 1);
  for (const char* named :
       {"word \"стлка\"", "read byte for byte, the word is \"ёлка\"", "word \"всст\"", "184 read as \"ст\""}) {
    // Each named finding must come as a warning that names a file inside the converted directory.
    EXPECT_NE(check.err.find(std::string("warning: ") + out + "/"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find(named), std::string::npos) << named << "\n" << check.err;
  }
  // Dump prints the word as read through the substitution, not byte for byte.
  EXPECT_NE(run_program(DICVIEW_BINARY, {"dump", out}).out.find("стлка#fir tree\n"), std::string::npos);
}

}  // namespace
