// Typed key sequences: the KEYS argument of find, and matching words against a prefix of keys.
#pragma once

#include <string>

#include "common/key_sequence.h"
#include "common/layouts.h"
#include "common/legacy_format.h"

namespace dicview {

// Longest KEYS argument taken: the most keys a word of either format can have (a dicpack word of
// 255 characters; a convert word expands to at most 93).
inline constexpr size_t MaxTypedKeys = MaxNameLength;

// A run of keys: the KEYS argument, or all keys of a word's text.
struct TypedKeys {
  uint16_t keys[MaxTypedKeys];
  int count;
};

// Reads 1 to MaxTypedKeys digits 2 to 9 into `typed`; false for anything else.
bool keys_from_digits(const std::string& text, TypedKeys& typed);

// Parses KEYS, digits 2 to 9; anything else ends the run with a message.
TypedKeys parse_keys(const std::string& text);

// The keys of all characters of a text in order, characters without a key skipped: what a word is
// typed with, also beyond the ten keys a stored key sequence holds.
TypedKeys text_keys(const uint8_t* text, size_t length, const LayoutTable& layout);

// True when `word` begins with all keys of `typed`.
bool typed_keys_match(const TypedKeys& word, const TypedKeys& typed);

// True when `keys` begin with the first `count` keys of `prefix`.
bool keys_begin_with(const KeySequence& keys, const uint16_t* prefix, int count);

}  // namespace dicview
