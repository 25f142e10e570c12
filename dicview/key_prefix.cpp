// Typed key sequences: the KEYS argument of find, and matching words against a prefix of keys.
#include "dicview/key_prefix.h"

#include "common/message.h"

namespace dicview {

bool keys_from_digits(const std::string& text, TypedKeys& typed) {
  typed = {};
  if (text.empty() || text.size() > MaxTypedKeys) return false;
  for (char c : text) {
    if (c < '2' || c > '9') return false;
    typed.keys[typed.count++] = static_cast<uint16_t>(c - '0');
  }
  return true;
}

TypedKeys parse_keys(const std::string& text) {
  TypedKeys typed;
  if (!keys_from_digits(text, typed)) {
    fatal("KEYS must be 1 to %zu digits from 2 to 9, not \"%s\"\n", MaxTypedKeys, text.c_str());
  }
  return typed;
}

TypedKeys text_keys(const uint8_t* text, size_t length, const LayoutTable& layout) {
  TypedKeys keys;  // only the first `count` keys are set; no caller reads further
  keys.count = 0;
  for (size_t i = 0; i < length && keys.count < static_cast<int>(MaxTypedKeys); ++i) {
    uint8_t key = layout[text[i]];
    if (key != 0) keys.keys[keys.count++] = key;
  }
  return keys;
}

bool typed_keys_match(const TypedKeys& word, const TypedKeys& typed) {
  if (word.count < typed.count) return false;
  for (int i = 0; i < typed.count; ++i) {
    if (word.keys[i] != typed.keys[i]) return false;
  }
  return true;
}

bool keys_begin_with(const KeySequence& keys, const uint16_t* prefix, int count) {
  if (keys.count < count) return false;
  for (int i = 0; i < count; ++i) {
    if (keys.keys[i] != prefix[i]) return false;
  }
  return true;
}

}  // namespace dicview
