// Writes a seeded dictionary of N entries as a source of dicimport: a dictd database
// (STEM.index, STEM.dict), a StarDict dictionary (STEM.ifo, STEM.idx, STEM.dict) or
// tab-separated text (STEM.txt). The definitions repeat their headword with a transcription on
// the first line, as dictd dictionaries do, and give two to four lines of Cyrillic translations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/import_sources.h"

// Fixed nonzero start state, so every run with the same count writes the same entries; xorshift
// cannot leave a zero state, so this value must not be zero.
static uint64_t g_state = 0x9E3779B97F4A7C15ull;

// A xorshift64 step: three shift-and-xor steps advance g_state, and the result is reduced modulo
// `bound`, which must not be zero.
static uint32_t next_random(uint32_t bound) {
  g_state ^= g_state << 13;
  g_state ^= g_state >> 7;
  g_state ^= g_state << 17;
  return static_cast<uint32_t>(g_state % bound);
}

static std::string latin_word() {
  static const char* const Syllables[] = {"ba", "ker", "lo",  "mi", "nat", "or", "pre", "qui", "ra", "sen",
                                          "ti", "um",  "ver", "wa", "xe",  "yo", "zu",  "st",  "ch", "ing"};
  std::string word;
  // Two to four syllables of two or three bytes each, so a word has 4 to 12 small ASCII letters.
  for (uint32_t n = 2 + next_random(3); n > 0; --n) word += Syllables[next_random(20)];
  return word;
}

static std::string cyrillic_word() {
  static const char* const Letters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к", "л",
                                        "м", "н", "о", "п", "р", "с", "т", "у", "ф", "ы", "я"};
  std::string word;
  // Four to nine letters, each two UTF-8 bytes, so 8 to 18 bytes.
  for (uint32_t n = 4 + next_random(6); n > 0; --n) word += Letters[next_random(22)];
  return word;
}

struct Entry {
  std::string index_word;  // small letters, as dictd indexes fold them
  std::string definition;
};

static std::vector<Entry> make_entries(size_t count) {
  std::vector<Entry> entries(count);
  for (Entry& entry : entries) {
    std::string word = latin_word();
    entry.index_word = word;
    // In one entry of four, the definition's headword gets a capital first letter: every syllable
    // begins with a small ASCII letter, and subtracting 32 makes it capital. index_word keeps the
    // small form. Headwords are not made distinct, so entries may repeat.
    if (next_random(4) == 0) word[0] = static_cast<char>(word[0] - 32);
    entry.definition = word + " /" + latin_word() + "/ <n>\n";
    // Two to four translation lines, each indented by three spaces and holding two Cyrillic words.
    for (uint32_t n = 2 + next_random(3); n > 0; --n) {
      entry.definition += "   " + cyrillic_word() + ", " + cyrillic_word() + "\n";
    }
  }
  return entries;
}

static void write_file(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // A failed open, a short write or a failed close each print the path's error and end the program
  // with status 1. A close failure can report a write that was still buffered.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

static void write_dictd(const std::vector<Entry>& entries, const std::string& stem) {
  // The dictd entry holding the database's short name comes first, with Bench as its text.
  std::vector<std::pair<std::string, std::string>> definitions = {{"00databaseshort", "00-database-short\n  Bench\n"}};
  for (const Entry& entry : entries) definitions.push_back({entry.index_word, entry.definition});
  DictdFiles files = dictd_files(definitions);
  write_file(stem + ".index", files.index);
  write_file(stem + ".dict", files.data);
}

static void write_stardict(const std::vector<Entry>& entries, const std::string& stem) {
  StardictBuild build;
  build.version = "2.4.2";
  build.book_name = "Bench";
  // The "m" type marks every definition as plain text.
  build.type_sequence = "m";
  for (const Entry& entry : entries) build.records.push_back({entry.index_word, entry.definition});
  StardictFiles files = stardict_files(build);
  write_file(stem + ".idx", files.idx);
  write_file(stem + ".dict", files.dict);
  write_file(stem + ".ifo", files.ifo);
}

// A "##name" header line comes first. Each newline of a definition becomes the two characters
// backslash and n, so that every entry stays on one line.
static void write_tab_text(const std::vector<Entry>& entries, const std::string& stem) {
  std::string text = "##name\tBench\n";
  for (const Entry& entry : entries) {
    text += entry.index_word + "\t";
    for (char c : entry.definition) {
      if (c == '\n') {
        text += "\\n";
      } else {
        text += c;
      }
    }
    text += "\n";
  }
  write_file(stem + ".txt", text);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_import_sources {dictd|stardict|tab} ENTRIES STEM\n");
    return 2;
  }
  // strtoull returns 0 for a count that is not a number, so such input writes empty sources
  // instead of failing.
  std::vector<Entry> entries = make_entries(std::strtoull(argv[2], nullptr, 10));
  std::string format = argv[1];
  if (format == "dictd") {
    write_dictd(entries, argv[3]);
  } else if (format == "stardict") {
    write_stardict(entries, argv[3]);
  } else {
    write_tab_text(entries, argv[3]);
  }
  return 0;
}
