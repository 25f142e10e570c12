// A word typed as text instead of keys: its keys in the dictionary read, found through the
// dictionary's own key table and special codes.
#pragma once

#include <string>

#include "dicview/key_prefix.h"

namespace dicview {

// Longest word taken, in bytes of UTF-8.
inline constexpr size_t MaxTypedWordBytes = 4 * MaxTypedKeys;

// The keys of `word` (UTF-8) in the convert directory of g_chunks (`chunks`) or the dicpack
// dictionary of g_legacy: each character is decoded to the internal code as the converter decodes
// its UTF-8 input, keeping the special codes the dictionary gave its characters, and keyed through
// the dictionary's key table; a special character the dictionary has no code for gets the key the
// converter would give it, characters without a key are skipped. In a convert dictionary without
// special codes (perhaps read from CP1251) a character of CP1251's upper half is its CP1251 byte. False when `word` is
// empty, longer than MaxTypedWordBytes or not UTF-8 (a zero byte included); `keys` may then be empty.
bool word_keys(const std::string& word, bool chunks, TypedKeys& keys);

// The KEYS argument of find for the dictionary read: digits (parse_keys), or a word whose keys
// are taken; a word that is not UTF-8 or has no key ends the run with a message.
TypedKeys keys_argument(const std::string& text, bool chunks);

}  // namespace dicview
