// Test support: generated word#translation dictionaries in UTF-8 or CP1251 for every layout, with
// every entry as dicview shows it and its keys, and the key rules of both converters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/decode.h"
#include "common/key_sequence.h"
#include "common/layouts.h"

// One accepted line: "word#translation" as dicview prints it (UTF-8, ё shown as ë where it is a
// special code), and the word's keys.
struct ExpectedEntry {
  std::string line;
  KeySequence keys;
  std::string typed;  // the keys of the whole word as digits, however many there are
};

struct GeneratedDictionary {
  std::string text;                    // the dictionary file, in the chosen encoding
  std::vector<ExpectedEntry> entries;  // in file order
};

enum class WordScript { latin, latin_digits, cyrillic };

// A layout as given on a converter's command line, its table, and the script its words are in.
struct LayoutCase {
  const char* layout;
  const LayoutTable* table;
  WordScript script;
};

// About 500 lines: words of 2 to 12 letters with neighbours that share prefixes and frequent
// endings, repeated words, two-key words after longer ones, translations of 1 to 400 bytes in the
// other script (enough for several translation containers). UTF-8 dictionaries hold accented
// letters or ё (special codes); CP1251 ones hold ё or ’ in words (bytes 184 and 146).
GeneratedDictionary generate_dictionary(WordScript script, EncodingMode encoding, const LayoutTable& layout,
                                        uint32_t seed);

// Keys of a word (bytes as in the dictionary file) the way convert gives them: up to 10 keys.
KeySequence convert_keys(const std::string& word, const LayoutTable& layout, EncodingMode encoding);

// Keys of a UTF-8 word the way dicpack gives them: the keys of its first 10 characters.
KeySequence legacy_keys(const std::string& word, const LayoutTable& layout);

// The keys of all characters of a word, as digits, characters without a key skipped: for convert
// (`legacy` false, in `encoding`) or for dicpack (UTF-8).
std::string typed_keys(const std::string& word, const LayoutTable& layout, EncodingMode encoding, bool legacy);

// A UTF-8 text as dicview shows it when ё was a special code: ё becomes ë.
std::string shown_with_special_yo(std::string text);

// The entries of a UTF-8 word#translation text (lines without "#" left out) with their keys.
std::vector<ExpectedEntry> entries_of(const std::string& text, const LayoutTable& layout, bool legacy);
