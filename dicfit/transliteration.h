// Spelling the characters that the format would store as "?", or that would stand in a word
// without a key, in characters it stores: other scripts in Latin letters (Unicode's Any-Latin
// transliteration, then Latin-ASCII so that no special code is needed), Cyrillic letters outside
// Russian in the closest Russian spelling, so that a Ukrainian, Belarusian, Serbian or Bulgarian
// word stays in one script and keeps its keys on the Russian layouts.
#pragma once

#include <cstdint>
#include <string>

#include "dicfit/character_storage.h"

namespace dicfit {

// Whether --transliterate replaces `code_point`: stored as "?", or a letter stored as a special
// character without a key (þ).
bool needs_spelling(CharacterStorage& storage, uint32_t code_point);

// What transliterating one text did.
struct Transliterated {
  bool changed = false;
  bool han = false;  // Han characters were spelled (ICU reads them the Mandarin way)
};

// Replaces every character of `text` (UTF-8) that needs spelling; the rest stays byte for byte.
// A spelling never brings a "#" or a control character into the text.
Transliterated transliterate_text(CharacterStorage& storage, std::string& text);

// The closest Russian spelling of a Cyrillic letter outside the Russian alphabet (і и, ї йи,
// ў у, љ ль, Ђ Дж, Ё Е ...), in UTF-8; empty when there is none.
std::string russian_spelling(uint32_t code_point);

}  // namespace dicfit
