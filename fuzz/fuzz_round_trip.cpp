// Fuzz target: a dictionary written by convert or dicpack and read back by dicview. The fuzzer's
// text becomes dictionary lines that the chosen program must accept: characters that read back
// unchanged, words with two keys among their first ten characters, translations that keep their
// last character, and few enough entries to stay within every limit of the format. The run must
// succeed, `dicview check` must pass, `dicview dump` must give back exactly those entries in
// storage order, and `dicview diff` must find no difference between the build and itself;
// anything else aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/chunk_format.h"
#include "common/latin_tables.h"
#include "common/layouts.h"
#include "common/legacy_format.h"
#include "convert/run.h"
#include "dicpack/run.h"
#include "dicview/dicview.h"
#include "dicview/text_mapping.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/byte_text.h"

using namespace convert;
using namespace dicpack;
using namespace dicview;

namespace {

// Within every limit of both formats: at most 300 words (under 350 fit any word container, and
// no key slot can collect 255 chunks), and translations that fill at most 15 translation
// containers in all (each two consecutive containers hold more than one container's worth).
// Words and translations stay within MaxWordLength and MaxTranslationLength.
constexpr size_t MaxEntries = 300;
constexpr size_t MaxTranslationBytes = 7 * static_cast<size_t>(MaxContainerSize);
// dicpack: a line of more than 23999 bytes is discarded, and with layout code "er" a split offset
// above 255 does not fit its byte; short translations keep both out of reach.
constexpr size_t MaxLegacyTranslationLength = 250;

struct Program {
  bool legacy;         // dicpack
  const char* layout;  // layout letter or code
  const LayoutTable* keys;
};

const Program Programs[] = {
    {false, "e", &LayoutTableE}, {false, "t", &LayoutTableT}, {false, "s", &LayoutTableS}, {false, "n", &LayoutTableN},
    {false, "1", &LayoutTable1}, {true, "er", &LayoutTable1}, {true, "se", &LayoutTableN}, {true, "te", &LayoutTableT},
};

// One character of a line: a code point in UTF-8 mode, a byte in CP1251 mode.
struct Character {
  uint32_t value;
  bool special;  // becomes a special code (trimmed at the end of a convert line)
};

// Characters that read back as they were written, in UTF-8 mode: printable ASCII, А to я and the
// letters U+00C0 to U+00FF (special codes of their own, never folded).
bool reads_back(uint32_t code_point) {
  return (code_point >= 32 && code_point < 127) || (code_point >= 0x410 && code_point <= 0x44F) ||
         (code_point >= 0xC0 && code_point <= 0xFF);
}

uint8_t key_of(const Character& c, const Program& program, bool utf8) {
  if (!utf8 || c.value < 128) return (*program.keys)[c.value];
  if (c.value >= 0x410) return (*program.keys)[c.value - 0x350];
  return latin_key(c.value);
}

// The characters of one input line, valid UTF-8 sequences only in UTF-8 mode.
std::vector<Character> characters(const std::string& line, bool utf8) {
  std::vector<Character> out;
  for (size_t i = 0; i < line.size();) {
    auto b = static_cast<uint8_t>(line[i]);
    if (!utf8) {
      out.push_back({b, false});
      i += 1;
    } else if (b >= 0xC2 && b <= 0xDF && i + 1 < line.size() && (static_cast<uint8_t>(line[i + 1]) & 0xC0) == 0x80) {
      uint32_t code_point = (b & 0x1Fu) << 6 | (static_cast<uint8_t>(line[i + 1]) & 0x3Fu);
      if (reads_back(code_point)) out.push_back({code_point, code_point < 0x410});
      i += 2;
    } else {
      if (reads_back(b)) out.push_back({b, false});
      i += 1;
    }
  }
  return out;
}

void append_character(std::string& out, const Character& c, bool utf8) {
  if (!utf8 || c.value < 128) {
    out += static_cast<char>(c.value);
  } else {
    out += static_cast<char>(0xC0 | c.value >> 6);
    out += static_cast<char>(0x80 | (c.value & 0x3F));
  }
}

struct Dictionary {
  std::string text;                  // what the program reads
  std::vector<std::string> entries;  // word#translation of each line, as written
  std::vector<int> indexes;          // convert: index number of each entry
};

// Turns the fuzzer's lines into lines that `program` accepts.
Dictionary make_dictionary(const std::string& input, const Program& program, bool utf8, size_t copies,
                           bool final_line_feed) {
  Dictionary dictionary;
  if (program.legacy) dictionary.text = "Fuzzed dictionary\n";
  std::vector<bool> special_seen(256, false);
  int specials = 0;
  size_t translation_bytes = 0;
  size_t start = 0;
  while (start < input.size() && dictionary.entries.size() < MaxEntries) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::vector<Character> line = characters(input.substr(start, end - start), utf8);
    start = end + 1;

    // Bytes that end or split a line, or that trimming would take, are left out. A special
    // character that would be one too many is left out too.
    std::vector<Character> kept;
    for (const Character& c : line) {
      if (c.value == 0 || c.value == '\n' || (c.value == '\r' && program.legacy)) continue;
      if (c.special && !special_seen[c.value & 0xFF]) {
        if (specials == (program.legacy ? MaxLegacySpecials : MaxSpecialCodes)) continue;
        special_seen[c.value & 0xFF] = true;
        specials += 1;
      }
      kept.push_back(c);
    }
    auto hash = std::find_if(kept.begin(), kept.end(), [](const Character& c) { return c.value == '#'; });
    if (hash == kept.end()) continue;
    std::vector<Character> word(kept.begin(), hash);
    std::vector<Character> piece(hash + 1, kept.end());
    std::vector<Character> translation;
    for (size_t i = 0; i < copies && translation.size() < static_cast<size_t>(MaxTranslationLength); ++i) {
      translation.insert(translation.end(), piece.begin(), piece.end());
    }
    size_t limit = program.legacy ? MaxLegacyTranslationLength : static_cast<size_t>(MaxTranslationLength);
    if (translation.size() > limit) translation.resize(limit);
    if (!program.legacy) {
      // convert trims bytes 1 to 32 from the end of a line: blanks, controls and special codes.
      while (!translation.empty() && (translation.back().value <= 32 || (utf8 && translation.back().special))) {
        translation.pop_back();
      }
    }

    int keys = 0;
    int first_keys[2] = {};
    for (size_t i = 0; i < word.size() && i < 10; ++i) {
      uint8_t key = key_of(word[i], program, utf8);
      if (key != 0 && keys < 2) first_keys[keys] = key;
      if (key != 0) keys += 1;
    }
    if (word.size() < 2 || word.size() > static_cast<size_t>(MaxWordLength) || keys < 2 || translation.empty())
      continue;
    if (translation_bytes + translation.size() > MaxTranslationBytes) break;
    translation_bytes += translation.size();

    std::string entry;
    for (const Character& c : word) append_character(entry, c, utf8);
    entry += '#';
    for (const Character& c : translation) append_character(entry, c, utf8);
    dictionary.text += entry + "\n";
    dictionary.entries.push_back(entry);
    dictionary.indexes.push_back((first_keys[0] - 2) * 8 + (first_keys[1] - 2));
  }
  if (!final_line_feed && !dictionary.entries.empty()) dictionary.text.pop_back();
  return dictionary;
}

// The lines that `dicview dump` prints for the entries: convert stores them index by index, in
// file order within each; dicpack in file order. CP1251 bytes are shown as their characters.
std::vector<std::string> expected_dump(const Dictionary& dictionary, const Program& program, bool utf8) {
  std::vector<size_t> order(dictionary.entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!program.legacy) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return dictionary.indexes[a] < dictionary.indexes[b]; });
  }
  uint16_t no_specials[32] = {};
  TextMapping cp1251 = chunk_text_mapping(no_specials);
  std::vector<std::string> lines;
  for (size_t i : order) {
    const std::string& entry = dictionary.entries[i];
    if (utf8) {
      lines.push_back(entry);
    } else {
      std::string line;
      append_utf8(line, reinterpret_cast<const uint8_t*>(entry.data()), entry.size(), cp1251);
      lines.push_back(line);
    }
  }
  return lines;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "round trip failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

MemoryFile g_dictionary_file;
MemoryFile g_help_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dictionary_file = make_memory_file("dictionary");
  g_help_file = make_memory_file("help");
  set_memory_file(g_help_file, reinterpret_cast<const uint8_t*>("Fuzzed help"), 11);
  use_as_standard_input(g_dictionary_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputCursor input{data, size};
  uint8_t choice = input.byte();
  const Program& program = Programs[choice % 8];
  bool utf8 = program.legacy || (choice / 8 % 2) != 0;
  bool final_line_feed = (choice / 16 % 2) != 0;
  size_t copies = 1 + input.byte();
  Dictionary dictionary = make_dictionary(input.rest(), program, utf8, copies, final_line_feed);
  if (dictionary.entries.empty()) return 0;
  set_memory_file(g_dictionary_file, reinterpret_cast<const uint8_t*>(dictionary.text.data()), dictionary.text.size());

  std::string out = scratch_directory() + "/round-trip";
  std::string dic = out + ".dic";
  std::string idx = out + ".idx";
  std::vector<std::string> files;
  int status;
  if (program.legacy) {
    status = run_quietly(dicpack_main, {"dicpack", program.layout, "fuzz", dic, idx});
    files = {dic, idx};
  } else {
    status = run_quietly(convert_main, {"convert", program.layout, utf8 ? "u" : "w", "fuzz", g_dictionary_file.path,
                                        g_help_file.path, out});
    files = {out};
  }
  if (status != 0) fail("the converter failed on accepted lines", dictionary.text);

  auto dicview = [&](const char* command, std::string* output) {
    std::vector<std::string> arguments = {"dicview", command};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return run_quietly(dicview_main, arguments, output);
  };
  if (dicview("check", nullptr) != 0) fail("dicview check found problems", dictionary.text);
  std::string dump;
  if (dicview("dump", &dump) != 0) fail("dicview dump failed", dictionary.text);
  std::vector<std::string> expected = expected_dump(dictionary, program, utf8);
  if (split_lines(dump) != expected)
    fail("dicview dump differs from the accepted lines", dictionary.text + "\n--\n" + dump);
  std::vector<std::string> diff = {"dicview", "diff", "--keys"};
  diff.insert(diff.end(), files.begin(), files.end());
  diff.insert(diff.end(), files.begin(), files.end());
  std::string differences;
  if (run_quietly(dicview_main, diff, &differences) != 0 || !differences.empty())
    fail("dicview diff finds differences between a build and itself", dictionary.text + "\n--\n" + differences);

  remove_directory(out);
  remove_directory(dic);
  remove_directory(idx);
  return 0;
}
