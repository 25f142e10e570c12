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

static uint64_t g_state = 0x9E3779B97F4A7C15ull;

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
  for (uint32_t n = 2 + next_random(3); n > 0; --n) word += Syllables[next_random(20)];
  return word;
}

static std::string cyrillic_word() {
  static const char* const Letters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к", "л",
                                        "м", "н", "о", "п", "р", "с", "т", "у", "ф", "ы", "я"};
  std::string word;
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
    if (next_random(4) == 0) word[0] = static_cast<char>(word[0] - 32);
    entry.definition = word + " /" + latin_word() + "/ <n>\n";
    for (uint32_t n = 2 + next_random(3); n > 0; --n) {
      entry.definition += "   " + cyrillic_word() + ", " + cyrillic_word() + "\n";
    }
  }
  return entries;
}

static FILE* create(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return file;
}

static std::string dictd_number(uint64_t value) {
  static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  do {
    text.insert(text.begin(), Digits[value % 64]);
    value /= 64;
  } while (value != 0);
  return text;
}

static void put_big_endian(FILE* file, uint32_t value) {
  unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  std::fwrite(bytes, 1, 4, file);
}

static void write_dictd(const std::vector<Entry>& entries, const std::string& stem) {
  FILE* index = create(stem + ".index");
  FILE* data = create(stem + ".dict");
  std::string head = "00-database-short\n  Bench\n";
  std::fprintf(index, "00databaseshort\tA\t%s\n", dictd_number(head.size()).c_str());
  std::fwrite(head.data(), 1, head.size(), data);
  uint64_t offset = head.size();
  for (const Entry& entry : entries) {
    std::fprintf(index, "%s\t%s\t%s\n", entry.index_word.c_str(), dictd_number(offset).c_str(),
                 dictd_number(entry.definition.size()).c_str());
    std::fwrite(entry.definition.data(), 1, entry.definition.size(), data);
    offset += entry.definition.size();
  }
  std::fclose(index);
  std::fclose(data);
}

static void write_stardict(const std::vector<Entry>& entries, const std::string& stem) {
  FILE* idx = create(stem + ".idx");
  FILE* dict = create(stem + ".dict");
  uint64_t offset = 0;
  uint64_t idx_size = 0;
  for (const Entry& entry : entries) {
    std::fwrite(entry.index_word.c_str(), 1, entry.index_word.size() + 1, idx);
    put_big_endian(idx, static_cast<uint32_t>(offset));
    put_big_endian(idx, static_cast<uint32_t>(entry.definition.size()));
    idx_size += entry.index_word.size() + 9;
    std::fwrite(entry.definition.data(), 1, entry.definition.size(), dict);
    offset += entry.definition.size();
  }
  std::fclose(idx);
  std::fclose(dict);
  FILE* ifo = create(stem + ".ifo");
  std::fprintf(ifo,
               "StarDict's dict ifo file\nversion=2.4.2\nbookname=Bench\nwordcount=%zu\nidxfilesize=%llu\n"
               "sametypesequence=m\n",
               entries.size(), static_cast<unsigned long long>(idx_size));
  std::fclose(ifo);
}

static void write_tab_text(const std::vector<Entry>& entries, const std::string& stem) {
  FILE* text = create(stem + ".txt");
  std::fprintf(text, "##name\tBench\n");
  for (const Entry& entry : entries) {
    std::string line = entry.index_word + "\t";
    for (char c : entry.definition) {
      if (c == '\n') {
        line += "\\n";
      } else {
        line += c;
      }
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), text);
  }
  std::fclose(text);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_import_sources {dictd|stardict|tab} ENTRIES STEM\n");
    return 2;
  }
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
