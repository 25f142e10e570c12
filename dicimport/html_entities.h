// HTML's named character references (`&amp;`, `&oelig;`, `&euro;`, `&CounterClockwiseContourIntegral;`):
// every name that HTML defines, with the characters it stands for.
#pragma once

#include <string_view>

namespace dicimport {

// The longest name.
inline constexpr size_t LongestEntityName = 31;

// The UTF-8 text that `&name;` stands for, or an empty view when HTML defines no such name.
std::string_view html_entity_text(std::string_view name);

}  // namespace dicimport
