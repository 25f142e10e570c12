// Seeded generator of realistic benchmark dictionaries: Latin or Cyrillic headwords with stems and
// derived forms, spread evenly over the 64 two-key indexes, with translations in the other
// alphabet, written as sorted UTF-8 `word#translation` lines.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/key_sequence.h"
#include "common/layouts.h"

// Letters of one alphabet in the internal code, split by the keys of a layout.
struct Alphabet {
  std::vector<uint8_t> by_key[10];
  std::vector<uint8_t> vowels;
  std::vector<uint8_t> consonants;
  std::vector<std::string> suffixes;  // derived forms of a stem
  std::vector<std::string> labels;    // usage labels that sometimes open a translation
};

static std::mt19937_64 g_random;

static size_t pick(size_t count) { return static_cast<size_t>(g_random() % count); }
static bool chance(int percent) { return static_cast<int>(g_random() % 100) < percent; }

// Small letters first to last, as internal codes: a to z, or а to я (CP1251 positions 224 to 255).
static std::string internal(const char* utf8) {
  std::string out;
  for (const auto* p = reinterpret_cast<const uint8_t*>(utf8); *p != 0;) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
    } else {
      unsigned code_point = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      out += static_cast<char>(code_point - 0x350);
      p += 2;
    }
  }
  return out;
}

// `vowels` and `consonants` repeat the frequent letters, so that picking from them evenly gives
// roughly the letter frequencies of the language.
static Alphabet make_alphabet(const LayoutTable& layout, const char* letters, const char* vowels,
                              const char* consonants, std::initializer_list<const char*> suffixes,
                              std::initializer_list<const char*> labels) {
  Alphabet alphabet;
  for (char c : internal(letters)) alphabet.by_key[layout[static_cast<uint8_t>(c)]].push_back(static_cast<uint8_t>(c));
  for (char c : internal(vowels)) alphabet.vowels.push_back(static_cast<uint8_t>(c));
  for (char c : internal(consonants)) alphabet.consonants.push_back(static_cast<uint8_t>(c));
  for (const char* s : suffixes) alphabet.suffixes.push_back(internal(s));
  for (const char* s : labels) alphabet.labels.push_back(internal(s));
  return alphabet;
}

static Alphabet latin_alphabet() {
  return make_alphabet(LayoutTableE, "abcdefghijklmnopqrstuvwxyz", "eeeeaaaoooiiiuuy",
                       "ttttnnnnsssrrrhhhdddllcccmmwwffggyppbbvkjxqz",
                       {"s", "ed", "er", "ing", "ly", "ness", "able", "ment"}, {"v. ", "n. ", "adj. ", "(coll.) "});
}

static Alphabet cyrillic_alphabet() {
  return make_alphabet(LayoutTableN, "абвгдежзийклмнопрстуфхцчшщъыьэюя", "ооооеееаааиииуыяюэ",
                       "нннтттсссрррвввлллкккммдддппгзбчйхжшьцщф",
                       {"а", "ый", "ать", "ость", "ник", "ение", "ся", "ка"}, {"сущ. ", "гл. ", "(разг.) ", "т.е. "});
}

// Alternating consonants and vowels after `start` until the word has `length` letters.
static std::string grow_word(const Alphabet& alphabet, std::string word, size_t length) {
  while (word.size() < length) {
    bool after_vowel = std::find(alphabet.vowels.begin(), alphabet.vowels.end(), static_cast<uint8_t>(word.back())) !=
                       alphabet.vowels.end();
    const std::vector<uint8_t>& pool = after_vowel || chance(15) ? alphabet.consonants : alphabet.vowels;
    word += static_cast<char>(pool[pick(pool.size())]);
  }
  return word;
}

// A stem whose first two letters have the keys `first` and `second`.
static std::string make_stem(const Alphabet& alphabet, int first, int second) {
  std::string stem;
  stem += static_cast<char>(alphabet.by_key[first][pick(alphabet.by_key[first].size())]);
  stem += static_cast<char>(alphabet.by_key[second][pick(alphabet.by_key[second].size())]);
  return grow_word(alphabet, stem, 3 + pick(6));
}

// One to four meanings in the other alphabet, sometimes with a usage label.
static std::string make_translation(const Alphabet& alphabet, int max_meanings) {
  std::string text;
  if (chance(20)) text += alphabet.labels[pick(alphabet.labels.size())];
  int meanings = 1 + static_cast<int>(pick(static_cast<size_t>(max_meanings)));
  for (int m = 0; m < meanings; ++m) {
    if (m > 0) text += chance(70) ? ", " : "; ";
    int words = chance(75) ? 1 : 2;
    for (int w = 0; w < words; ++w) {
      if (w > 0) text += ' ';
      const std::vector<uint8_t>& start = chance(50) ? alphabet.vowels : alphabet.consonants;
      text = grow_word(alphabet, text + static_cast<char>(start[pick(start.size())]), text.size() + 3 + pick(8));
    }
  }
  return text;
}

static void append_utf8(std::string& out, const std::string& text) {
  for (char c : text) {
    auto code = static_cast<uint8_t>(c);
    if (code < 0x80) {
      out += c;
    } else {
      unsigned code_point = code - 192u + 0x410u;
      out += static_cast<char>(0xC0 | (code_point >> 6));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
  }
}

struct Line {
  KeySequence keys;
  std::string word;
  std::string translation;
};

static bool line_order(const Line& a, const Line& b) {
  int n = std::min(a.keys.count, b.keys.count);
  for (int i = 0; i < n; ++i) {
    if (a.keys.keys[i] != b.keys.keys[i]) return a.keys.keys[i] < b.keys.keys[i];
  }
  if (a.keys.count != b.keys.count) return a.keys.count < b.keys.count;
  return a.word < b.word;
}

[[noreturn]] static void usage() {
  std::fprintf(stderr,
               "usage: gen_dictionary {en-ru|ru-en} WORDS [--seed N] [--meanings N] [--description TEXT]\n"
               "  Writes WORDS sorted word#translation lines (UTF-8) to standard output, the same\n"
               "  number in each of the 64 two-key indexes; --description puts a first line before them.\n");
  std::exit(2);
}

int main(int argc, char** argv) {
  if (argc < 3) usage();
  bool latin_words = std::strcmp(argv[1], "en-ru") == 0;
  if (!latin_words && std::strcmp(argv[1], "ru-en") != 0) usage();
  long total = std::atol(argv[2]);
  if (total < 64) usage();
  uint64_t seed = 1;
  int max_meanings = 3;
  const char* description = nullptr;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--meanings") == 0) {
      max_meanings = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--description") == 0) {
      description = argv[i + 1];
    } else {
      usage();
    }
  }
  g_random.seed(seed);

  Alphabet latin = latin_alphabet();
  Alphabet cyrillic = cyrillic_alphabet();
  const Alphabet& words = latin_words ? latin : cyrillic;
  const Alphabet& translations = latin_words ? cyrillic : latin;
  const LayoutTable& layout = latin_words ? LayoutTableE : LayoutTableN;

  // Stems with some of their derived forms, until each index holds its share of distinct words.
  std::vector<Line> lines;
  for (int index = 0; index < 64; ++index) {
    size_t share = static_cast<size_t>(total / 64 + (index < total % 64 ? 1 : 0));
    std::set<std::string> seen;
    while (seen.size() < share) {
      std::string stem = make_stem(words, index / 8 + 2, index % 8 + 2);
      size_t forms = 1 + pick(4);
      for (size_t f = 0; f < forms && seen.size() < share; ++f) {
        std::string word = f == 0 ? stem : stem + words.suffixes[pick(words.suffixes.size())];
        if (!seen.insert(word).second) continue;
        Line line;
        make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), layout, line.keys);
        line.word = word;
        line.translation = make_translation(translations, max_meanings);
        lines.push_back(std::move(line));
      }
    }
  }
  std::sort(lines.begin(), lines.end(), line_order);

  std::string out;
  if (description != nullptr) out += std::string(description) + "\n";
  for (const Line& line : lines) {
    append_utf8(out, line.word);
    out += '#';
    append_utf8(out, line.translation);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
