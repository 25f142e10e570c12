// Typed key sequences: the KEYS argument of find, and matching words against a prefix of keys.
#pragma once

#include <string>

#include "common/key_sequence.h"

namespace dicview {

// Longest KEYS argument taken; no word has more than 10 keys, so longer ones find nothing.
inline constexpr size_t MaxTypedKeys = 64;

struct TypedKeys {
  uint16_t keys[MaxTypedKeys];
  int count;
};

// Parses KEYS, digits 2 to 9; anything else ends the run with a message.
TypedKeys parse_keys(const std::string& text);

// True when `keys` begin with the first `count` keys of `prefix`.
bool keys_begin_with(const KeySequence& keys, const uint16_t* prefix, int count);

// The keys as digits ("4355").
std::string key_digits(const uint16_t* keys, int count);

}  // namespace dicview
