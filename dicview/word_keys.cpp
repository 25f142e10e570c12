// A word typed as text instead of keys: its keys in the dictionary read, found through the
// dictionary's own key table and special codes.
#include "dicview/word_keys.h"

#include <string>
#include <vector>

#include "common/decode.h"
#include "common/layout_choices.h"
#include "common/message.h"
#include "common/utf8.h"
#include "dicview/about.h"
#include "dicview/chunk_reader.h"
#include "dicview/legacy_reader.h"

namespace dicview {

// Gives special code `code`, which shows `shown`, back to the decoder, as the run that made the
// dictionary had allocated it. ё and ë are both shown as ë and both have key 3, so ë's code
// serves for ё too.
static void restore_special_code(SpecialCharacters& specials, uint8_t code, uint16_t shown) {
  int k = code - specials.first_code;
  specials.display[k] = shown;
  if (k + 1 > specials.count) specials.count = k + 1;
  if (shown >= 0xC0 && shown <= 0x17F) specials.code_map[shown - 0xC0] = code;
  if (shown == 0xEB && specials.yo_code == 0) specials.yo_code = code;
}

// The byte of CP1251's upper half (128 to 191) that shows `code_point` in a convert dictionary,
// or 0 for none.
static uint8_t cp1251_byte(uint32_t code_point) {
  for (int b = 128; b < 192; ++b) {
    if (g_chunks.text.code_points[b] == code_point) return static_cast<uint8_t>(b);
  }
  return 0;
}

bool word_keys(const std::string& word, bool chunks, TypedKeys& keys) {
  keys = {};
  if (word.empty() || word.size() > MaxTypedWordBytes || find_invalid_utf8(word) != std::string::npos ||
      word.find('\0') != std::string::npos)
    return false;
  LayoutTable layout = chunks ? g_chunks.header.keys : g_legacy.header.keys;
  SpecialCharacters specials = chunks ? convert_special_characters(&layout) : dicpack_special_characters(&layout);
  // A character the dictionary has no code for is decoded as a new code with the key the converter
  // gives it; past the last code it is decoded to "?", which has no key.
  specials.planning = true;
  for (const SpecialCode& special : chunks ? special_codes_chunks() : special_codes_legacy()) {
    restore_special_code(specials, static_cast<uint8_t>(special.code), special.shown);
  }
  // A convert dictionary without special codes may have been read from CP1251, where the
  // characters of CP1251's upper half (Ё, ё, ’ ...) are bytes of their own.
  bool cp1251 = chunks && specials.count == 0;
  std::vector<uint8_t> text;
  for (size_t i = 0; i < word.size();) {
    uint32_t code_point;
    size_t length = read_utf8_sequence(reinterpret_cast<const uint8_t*>(word.data()) + i, word.size() - i, code_point);
    std::string sequence = word.substr(i, length);
    uint8_t byte = cp1251 && length > 1 ? cp1251_byte(code_point) : 0;
    if (byte != 0) {
      text.push_back(byte);
    } else {
      uint8_t decoded[8];
      DecodedText one = decode_utf8(specials, reinterpret_cast<const uint8_t*>(sequence.c_str()), decoded);
      text.insert(text.end(), decoded, decoded + one.length);
    }
    i += length;
  }
  keys = text_keys(text.data(), text.size(), layout);
  return true;
}

TypedKeys keys_argument(const std::string& text, bool chunks) {
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits || text.empty()) return parse_keys(text);
  TypedKeys keys;
  if (!word_keys(text, chunks, keys)) {
    fatal("the word \"%s\" is not UTF-8 text of at most %zu bytes: type it in UTF-8, or give its keys\n", text.c_str(),
          MaxTypedWordBytes);
  }
  if (keys.count == 0) {
    uint8_t id = chunks ? g_chunks.header.layout_id : g_legacy.header.layout_id;
    const NamedLayout* layout = chunks ? chunk_layout(id) : legacy_layout(id);
    fatal("the word \"%s\" has no keys in the dictionary's layout %s: type a word in its letters, or its keys\n",
          text.c_str(), layout != nullptr ? layout->code : "(unknown)");
  }
  return keys;
}

}  // namespace dicview
