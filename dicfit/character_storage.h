// How the converter a plan is for stores each character of its input: as itself or a special
// code, or as "?", and with which key in the plan's layout. Answered by the converter's own
// decoder and layout table, one code point at a time, and kept.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/decode.h"
#include "common/layouts.h"
#include "dicfit/options.h"

namespace dicfit {

struct StoredCharacter {
  bool unknown = false;   // stored as "?"
  bool special = false;   // stored as a special code
  bool composes = false;  // composing (NFC) may change it or the character before it
  uint8_t key = 0;        // its key in the layout, 0 for none
};

struct CharacterStorage {
  const NamedLayout* layout = nullptr;
  bool legacy = false;  // dicpack's decoding (special codes 128 to 191, nothing two-byte below U+00C0)
  // The answers so far: in the Basic Multilingual Plane by code point (`basic_known` says which),
  // past it by search.
  std::vector<StoredCharacter> basic;
  std::vector<char> basic_known;
  std::unordered_map<uint32_t, StoredCharacter> known;
};

// The storage of the converter and layout of `options` (UTF-8 decoding: the plans of CP1251 input
// store every byte as it is).
CharacterStorage character_storage(const Options& options);

// How `code_point` is stored, from its own decoding with no special code allocated before it.
const StoredCharacter& stored_character(CharacterStorage& storage, uint32_t code_point);

// The code point of the well-formed UTF-8 sequence at `text[i]`, with `next` past it; a byte that
// begins none is returned negated (-1 to -255) with `next` past it alone.
int32_t next_code_point(std::string_view text, size_t i, size_t& next);

// The characters of `text` stored as "?" (a byte that begins no UTF-8 sequence counts as one);
// `composes`, when given, is set when composing may change one of them.
int64_t unknown_characters(CharacterStorage& storage, std::string_view text, bool* composes = nullptr);

// Whether `word` (in `encoding`) has the keys the converter needs in `layout`: two for convert,
// one among its first ten characters for dicpack (which reads UTF-8 only).
bool word_has_keys(const NamedLayout& layout, bool legacy, EncodingMode encoding, std::string_view word);

}  // namespace dicfit
