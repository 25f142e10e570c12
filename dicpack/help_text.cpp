// The help text of the dictionary: a fixed heading, the description line and the key help.
#include "dicpack/help_text.h"

#include "common/cp1251_literal.h"

namespace dicpack {

// Twelve blanks, the application name, two lines about the dictionary and an empty line.
static constexpr auto HelpHeading = cp1251("            \nDictavo\nDictionary for Dictavo\nKeypad word search\n\n");

// What the phone's keys do, in the internal code; no final line feed.
static constexpr auto KeyHelp = cp1251(
    "\n[1] ... [9]\nПоиск. Слова вводятся методом Т9, т.е. например чтобы найти слово 'hello', "
    "набирайте 4-3-5-5-6.\n\n[Right key]\nПеревод\n\n[*]\nВыбор языка\n\n[#]\nВыбор раскладки");

std::vector<uint8_t> compose_help_text(const uint8_t* description, size_t length) {
  std::vector<uint8_t> help(HelpHeading.bytes, HelpHeading.bytes + HelpHeading.length);
  help.insert(help.end(), description, description + length);
  help.insert(help.end(), KeyHelp.bytes, KeyHelp.bytes + KeyHelp.length);
  return help;
}

}  // namespace dicpack
