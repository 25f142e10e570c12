// How the converter a plan is for stores each character of its input: as itself or a special
// code, or as "?", and with which key in the plan's layout. Answered by the converter's own
// decoder and layout table, one code point at a time, and kept.
#include "dicfit/character_storage.h"

#include <string>
#include <vector>

#include "common/decode.h"
#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "common/utf8.h"
#include "dicfit/unicode_names.h"

namespace dicfit {

CharacterStorage character_storage(const Options& options) {
  CharacterStorage storage;
  storage.layout = options.layout;
  storage.legacy = options.legacy;
  return storage;
}

// The special characters of a fresh run of the storage's converter, giving their keys to `table`.
static SpecialCharacters fresh_specials(bool legacy, LayoutTable* table) {
  SpecialCharacters specials = legacy ? dicpack_special_characters(table) : convert_special_characters(table);
  specials.planning = true;
  return specials;
}

// How `code_point` is stored, found by decoding it.
static StoredCharacter decode_character(const CharacterStorage& storage, uint32_t code_point) {
  StoredCharacter stored;
  LayoutTable table = *storage.layout->table;
  if (code_point < 0x80) {
    stored.key = table[code_point];
  } else {
    std::string source;
    append_utf8_code_point(source, code_point);
    uint8_t decoded[8] = {};
    SpecialCharacters specials = fresh_specials(storage.legacy, &table);
    DecodedText text = decode_utf8(specials, reinterpret_cast<const uint8_t*>(source.c_str()), decoded);
    stored.unknown = text.length != 1 || decoded[0] == '?';
    stored.composes = !is_composed_form(code_point);
    stored.special = specials.count > 0;
    if (text.length == 1) stored.key = table[decoded[0]];
  }
  return stored;
}

// Code points of the Basic Multilingual Plane, which the storage answers by index.
static constexpr uint32_t BasicPlane = 0x10000;

const StoredCharacter& stored_character(CharacterStorage& storage, uint32_t code_point) {
  if (code_point < BasicPlane) {
    if (storage.basic.empty()) {
      storage.basic.resize(BasicPlane);
      storage.basic_known.resize(BasicPlane);
    }
    if (!storage.basic_known[code_point]) {
      storage.basic[code_point] = decode_character(storage, code_point);
      storage.basic_known[code_point] = 1;
    }
    return storage.basic[code_point];
  }
  auto found = storage.known.find(code_point);
  if (found != storage.known.end()) return found->second;
  return storage.known.emplace(code_point, decode_character(storage, code_point)).first->second;
}

int32_t next_code_point(std::string_view text, size_t i, size_t& next) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + i;
  uint32_t code_point = 0;
  size_t length = read_utf8_sequence(bytes, text.size() - i, code_point);
  if (length == 0) {
    next = i + 1;
    return -static_cast<int32_t>(bytes[0]);
  }
  next = i + length;
  return static_cast<int32_t>(code_point);
}

int64_t unknown_characters(CharacterStorage& storage, std::string_view text, bool* composes) {
  int64_t unknown = 0;
  for (size_t i = 0, next = 0; i < text.size(); i = next) {
    int32_t code_point = next_code_point(text, i, next);
    if (code_point < 0) {
      unknown += 1;
    } else if (code_point >= 0x80) {
      const StoredCharacter& stored = stored_character(storage, static_cast<uint32_t>(code_point));
      if (!stored.unknown) continue;
      unknown += 1;
      if (composes != nullptr && stored.composes) *composes = true;
    }
  }
  return unknown;
}

bool word_has_keys(const NamedLayout& layout, bool legacy, EncodingMode encoding, std::string_view word) {
  LayoutTable table = *layout.table;
  SpecialCharacters specials = fresh_specials(legacy, &table);
  std::string source(word);
  std::vector<uint8_t> decoded(source.size() + 1, 0);
  EncodingMode mode = legacy ? EncodingMode::utf8 : encoding;
  size_t length = decode_text(specials, reinterpret_cast<const uint8_t*>(source.c_str()), decoded.data(), mode).length;
  KeySequence keys;
  if (legacy) return legacy_key_sequence(decoded.data(), length, table, keys) > 0;
  return make_key_sequence(decoded.data(), table, keys) >= 2;
}

}  // namespace dicfit
