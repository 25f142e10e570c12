// The checks both formats make of their key tables, special codes and entry texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "common/layout_choices.h"
#include "common/layouts.h"

namespace dicview {

// A special code `code` that shows `shown` with key `key`: it must show a letter of U+00C0 to
// U+017F that folding keeps, and have that letter's key.
void check_special_code(const char* path, int code, uint32_t shown, uint8_t key);

// Every key of `keys` (the file's `table_name`) is 0 or 2 to 9, and the same as `layout` gives it
// for every internal code but the special codes (`is_special`); without a layout only the range
// is checked.
void check_layout_keys(const char* path, const char* table_name, const LayoutTable& keys, const NamedLayout* layout,
                       const std::function<bool(int)>& is_special);

// What no converter stores in an entry, which would make the word#translation lines of dump and
// find ambiguous: a "#" in the word (both converters end the word at the first one) and a line
// feed in the word or the translation. Reports each for the word `name` at `offset` of `path`.
void report_unwritten_bytes(const char* path, const std::string& name, size_t offset, const uint8_t* word,
                            size_t word_length, const uint8_t* translation, size_t translation_length);

}  // namespace dicview
