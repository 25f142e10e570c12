// Test support: generated word#translation dictionaries in UTF-8 or CP1251 for every layout, with
// every entry as dicview shows it and its keys, and the key rules of both converters.
#include "tests/dicview/generated_dictionary.h"

#include <cstring>
#include <stdexcept>

namespace {

// Linear congruential generator: the same seed always gives the same sequence, so each generated
// dictionary can be rebuilt from its seed alone.
struct Random {
  uint32_t state;
  uint32_t next(uint32_t bound) {
    // The multiply and add wrap modulo 2^32 because `state` is a uint32_t.
    state = state * 1103515245u + 12345u;
    // Drops the low 8 bits of the state and gives a value in [0, bound); `bound` must be above
    // zero.
    return (state >> 8) % bound;
  }
};

// Characters of a script as UTF-8, one string each.
std::vector<std::string> characters(const char* utf8) {
  // Splits text into one string per character, taking the sequence length from the lead byte only.
  std::vector<std::string> out;
  for (const char* p = utf8; *p != 0;) {
    auto b = static_cast<uint8_t>(*p);
    // Below 0x80 is one byte, below 0xE0 two, anything else three; for example "а" starts with
    // 0xD0 and takes 2 bytes, and "’" starts with 0xE2 and takes 3. The walk always lands on a
    // lead byte because it steps by whole sequences, so the input must hold no 4-byte sequences.
    size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    out.emplace_back(p, length);
    p += length;
  }
  return out;
}

const char* const LatinLetters = "abcdefghijklmnopqrstuvwxyz";
const char* const CyrillicLetters = "абвгдежзийклмнопрстуфхцчшщъыьэюя";

// UTF-8 to CP1251 for ASCII, А to я, Ё, ё, ’, « and ».
std::string to_cp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += utf8[i++];
      continue;
    }
    // Rebuilds the code point from a 2- or 3-byte sequence; for example "я" is 0xD1 0x8F, giving
    // (0x11 << 6) | 0x0F = 0x44F.
    uint32_t point = b < 0xE0 ? ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu)
                              : ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
    i += b < 0xE0 ? 2 : 3;
    // А to я (U+0410 to U+044F) are one contiguous run, so subtracting 0x350 maps them to bytes
    // 0xC0 to 0xFF: U+0410 gives 0xC0 and U+044F gives 0xFF. Every other character is listed on
    // its own, and any unlisted one throws instead of writing a wrong byte.
    if (point >= 0x410 && point <= 0x44F)
      out += static_cast<char>(point - 0x350);
    else if (point == 0x401)
      out += '\xA8';
    else if (point == 0x451)
      out += '\xB8';
    else if (point == 0x2019)
      out += '\x92';
    else if (point == 0xAB)
      out += '\xAB';
    else if (point == 0xBB)
      out += '\xBB';
    else
      throw std::runtime_error("no CP1251 byte for U+" + std::to_string(point));
  }
  return out;
}

// ASCII a to z become capitals by subtracting 32 ('a' 0x61 to 'A' 0x41). Cyrillic letters are
// looked up by index in two parallel lists. Anything in neither list, such as ё or a digit, comes
// back unchanged.
std::string capitalised(const std::string& letter) {
  if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z')
    return std::string(1, static_cast<char>(letter[0] - 32));
  std::vector<std::string> small = characters(CyrillicLetters);
  const char* const capitals = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  std::vector<std::string> big = characters(capitals);
  for (size_t i = 0; i < small.size(); ++i) {
    if (small[i] == letter) return big[i];
  }
  return letter;
}

// `pick` draws from `rare` once in 20 draws and from `letters` otherwise, so both lists must be
// non-empty.
struct Alphabet {
  std::vector<std::string> letters;  // the common ones
  std::vector<std::string> rare;     // special codes or bytes from 128 on
};

}  // namespace

KeySequence convert_keys(const std::string& word, const LayoutTable& layout, EncodingMode encoding) {
  // The special-character setup takes a pointer to the table. Working on a copy keeps the caller's
  // const table as given.
  LayoutTable current = layout;
  SpecialCharacters specials = convert_special_characters(&current);
  // The buffer is zero-filled with one byte per input byte plus one, so the decoded text always
  // ends in a zero for make_key_sequence.
  std::vector<uint8_t> decoded(word.size() + 1);
  decode_text(specials, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data(), encoding);
  // Value-initialised, so `count` starts at zero.
  KeySequence keys{};
  make_key_sequence(decoded.data(), current, keys);
  return keys;
}

KeySequence legacy_keys(const std::string& word, const LayoutTable& layout) {
  LayoutTable current = layout;
  SpecialCharacters specials = dicpack_special_characters(&current);
  std::vector<uint8_t> decoded(word.size() + 1);
  size_t length = decode_utf8(specials, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data()).length;
  KeySequence keys{};
  // The limit counts characters, not keys. A character without a key (layout value 0) still uses
  // up one of the MaxKeys places, so a word whose first character has no key gets at most MaxKeys
  // - 1 keys.
  for (size_t i = 0; i < length && i < MaxKeys; ++i) {
    if (current[decoded[i]] != 0) keys.keys[keys.count++] = current[decoded[i]];
  }
  return keys;
}

// Unlike the two functions above, there is no MaxKeys cap here: every character with a key adds
// one digit, '0' + key. The legacy settings are set by hand rather than taken from
// dicpack_special_characters.
std::string typed_keys(const std::string& word, const LayoutTable& layout, EncodingMode encoding, bool legacy) {
  LayoutTable current = layout;
  SpecialCharacters specials;
  if (legacy) {
    specials.first_code = 128;
    specials.limit = 64;
    specials.two_byte_ascii = false;
  }
  // Set after the legacy branch so both decoding paths use the local copy of the table.
  specials.layout = &current;
  std::vector<uint8_t> decoded(word.size() + 1);
  if (legacy) {
    decode_utf8(specials, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data());
  } else {
    decode_text(specials, reinterpret_cast<const uint8_t*>(word.c_str()), decoded.data(), encoding);
  }
  std::string digits;
  // Stops at the first zero; the zero-filled buffer guarantees there is one.
  for (const uint8_t* p = decoded.data(); *p != 0; ++p) {
    if (current[*p] != 0) digits += static_cast<char>('0' + current[*p]);
  }
  return digits;
}

std::string shown_with_special_yo(std::string text) {
  // ё and ë are both 2 bytes in UTF-8, so the replacement keeps offsets. The search resumes at the
  // same place without matching again because ë does not contain ё. Capital Ё is left as it is.
  for (size_t at = text.find("ё"); at != std::string::npos; at = text.find("ё", at)) text.replace(at, 2, "ë");
  return text;
}

// Keys are always computed from UTF-8. Every kept line gets ё shown as ë.
std::vector<ExpectedEntry> entries_of(const std::string& text, const LayoutTable& layout, bool legacy) {
  std::vector<ExpectedEntry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still read; `start` then passes the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t hash = line.find('#');
    // Lines without '#', such as a description line, give no entry. The word is everything before
    // the first '#'.
    if (hash == std::string::npos) continue;
    std::string word = line.substr(0, hash);
    KeySequence keys = legacy ? legacy_keys(word, layout) : convert_keys(word, layout, EncodingMode::utf8);
    entries.push_back({shown_with_special_yo(line), keys, typed_keys(word, layout, EncodingMode::utf8, legacy)});
  }
  return entries;
}

// Words and translations are drawn from opposite scripts. Latin words, with or without digits, get
// Cyrillic translations, and Cyrillic words get Latin ones.
GeneratedDictionary generate_dictionary(WordScript script, EncodingMode encoding, const LayoutTable& layout,
                                        uint32_t seed) {
  bool utf8 = encoding == EncodingMode::utf8;
  bool latin_words = script != WordScript::cyrillic;
  Alphabet words;
  Alphabet translations;
  words.letters = characters(latin_words ? LatinLetters : CyrillicLetters);
  if (script == WordScript::latin_digits) {
    for (char d = '0'; d <= '9'; ++d) words.letters.emplace_back(1, d);
  }
  if (latin_words) {
    // CP1251 words only get ’ as a rare letter, because to_cp1251 throws for é, ü, ñ and ç.
    words.rare = utf8 ? characters("éüñç") : characters("’");
  } else {
    words.rare = characters("ё");
  }
  translations.letters = characters(latin_words ? CyrillicLetters : LatinLetters);
  // The space is added twice so it is drawn twice as often as the comma.
  for (const char* extra : {" ", " ", ","}) translations.letters.emplace_back(extra);
  translations.rare = utf8 ? characters("éё") : characters("«»ё");

  Random random{seed};
  auto pick = [&](const Alphabet& alphabet) -> std::string {
    if (random.next(20) == 0) return alphabet.rare[random.next(static_cast<uint32_t>(alphabet.rare.size()))];
    std::string letter = alphabet.letters[random.next(static_cast<uint32_t>(alphabet.letters.size()))];
    return random.next(15) == 0 ? capitalised(letter) : letter;
  };
  auto make_word = [&](int length) {
    std::string word;
    for (int i = 0; i < length; ++i) word += pick(words);
    return word;
  };
  auto make_translation = [&] {
    // One translation in 10 is long, 150 to 399 characters; the rest are 1 to 60. Counts are in
    // characters, so UTF-8 Cyrillic makes them up to twice as many bytes.
    int length =
        random.next(10) == 0 ? 150 + static_cast<int>(random.next(250)) : 1 + static_cast<int>(random.next(60));
    std::string text = pick(translations);
    while (text == " " || text == ",") text = pick(translations);
    for (int i = 1; i < length; ++i) text += pick(translations);
    while (text.back() == ' ') text.pop_back();
    return text;
  };

  GeneratedDictionary dictionary;
  auto add = [&](const std::string& word, const std::string& translation) {
    std::string file_word = utf8 ? word : to_cp1251(word);
    KeySequence keys = convert_keys(file_word, layout, encoding);
    // Words with fewer than 2 keys appear neither in the file text nor in the entries.
    if (keys.count < 2) return;
    dictionary.text += file_word + "#" + (utf8 ? translation : to_cp1251(translation)) + "\n";
    std::string line = word + "#" + translation;
    // The expected line stays UTF-8. ë is shown only for UTF-8 files, because in CP1251 ё is byte
    // 184 rather than a special code.
    dictionary.entries.push_back(
        {utf8 ? shown_with_special_yo(line) : line, keys, typed_keys(file_word, layout, encoding, false)});
  };
  // 300 rounds of base words of 2 to 10 letters. Every third round also adds the word plus 2
  // letters, which shares its prefix. Every fourth adds its first two letters. Every seventh
  // repeats the word with a new translation. Round 0 does all of these, giving 300 + 100 + 75 + 43
  // = 518 lines before short-key words are skipped.
  for (int i = 0; i < 300; ++i) {
    std::string word = make_word(2 + static_cast<int>(random.next(9)));
    add(word, make_translation());
    if (i % 3 == 0) add(word + make_word(2), make_translation());
    if (i % 4 == 0) {
      // Base words have at least 2 letters, so `letters[1]` always exists.
      std::vector<std::string> letters = characters(word.c_str());
      add(letters[0] + letters[1], make_translation());  // the first two letters alone, after longer words
    }
    if (i % 7 == 0) add(word, make_translation());
  }
  return dictionary;
}
