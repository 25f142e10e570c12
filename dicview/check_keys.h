// The checks both formats make of their key tables and special codes.
#pragma once

#include <cstdint>
#include <functional>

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

}  // namespace dicview
