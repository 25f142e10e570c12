// Special characters of a dictionary: how many entries use each one, which ones are rare when
// there are more than the format holds, and folding a rare one into its base letters.
#include "dicfit/folding.h"

#include <algorithm>

#include "common/latin_tables.h"
#include "common/utf8.h"

namespace dicfit {

// Base letters of U+00C0 to U+017F, one entry per code point, separated by blanks.
static const char* const BaseLetters =
    // U+00C0 to U+00FF
    "A A A A A A AE C E E E E I I I I D N O O O O O x O U U U U Y Th ss "
    "a a a a a a ae c e e e e i i i i d n o o o o o / o u u u u y th y "
    // U+0100 to U+017F
    "A a A a A a C c C c C c C c D d D d E e E e E e E e E e G g G g G g G g H h H h "
    "I i I i I i I i I i IJ ij J j K k k L l L l L l L l L l N n N n N n n N n O o O o O o OE oe "
    "R r R r R r S s S s S s S s T t T t T t U u U u U u U u U u U u W w Y y Y Z z Z z Z z s";

std::string base_letters(uint32_t code_point) {
  if (code_point == SmallYo) return "\xD0\xB5";  // е
  static const std::vector<std::string> table = [] {
    std::vector<std::string> letters;
    std::string all = BaseLetters;
    for (size_t start = 0; start < all.size();) {
      size_t end = all.find(' ', start);
      if (end == std::string::npos) end = all.size();
      letters.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return letters;
  }();
  return table.at(code_point - 0xC0);
}

std::string utf8(uint32_t code_point) {
  std::string bytes;
  append_utf8_code_point(bytes, code_point);
  return bytes;
}

bool has_special_code(const SpecialCharacters& specials, uint32_t code_point) {
  if (code_point == SmallYo) return specials.yo_code != 0;
  return code_point >= 0xC0 && code_point <= 0x17F && specials.code_map[code_point - 0xC0] != 0;
}

std::unordered_set<uint32_t> rare_specials(const std::vector<SpecialUse>& uses, int limit) {
  std::vector<const SpecialUse*> order;
  for (const SpecialUse& use : uses) order.push_back(&use);
  std::stable_sort(order.begin(), order.end(),
                   [](const SpecialUse* a, const SpecialUse* b) { return a->entries > b->entries; });
  std::unordered_set<uint32_t> rare;
  for (size_t i = static_cast<size_t>(limit); i < order.size(); ++i) rare.insert(order[i]->code_point);
  return rare;
}

std::string fold_line(std::string_view line, const std::unordered_set<uint32_t>& rare) {
  std::string folded;
  for (size_t i = 0; i < line.size(); ++i) {
    auto lead = static_cast<uint8_t>(line[i]);
    if (lead >= 0xC0 && lead <= 0xDF && i + 1 < line.size() && (static_cast<uint8_t>(line[i + 1]) & 0xC0) == 0x80) {
      uint32_t code_point = ((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(line[i + 1]) & 0x3Fu);
      uint32_t special = code_point;
      if (code_point >= 0xC0 && code_point <= 0x17F) special = fold_latin(code_point);
      if (rare.count(special) != 0 && (code_point == SmallYo || (code_point >= 0xC0 && code_point <= 0x17F))) {
        folded += base_letters(code_point);
        i += 1;
        continue;
      }
    }
    folded += line[i];
  }
  return folded;
}

}  // namespace dicfit
