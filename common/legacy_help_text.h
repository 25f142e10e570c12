// The help record's text as dicpack composes it: a fixed heading, the description line as it was
// typed, and the key help. dicpack writes it; dicview finds the description line between them.
#pragma once

#include "common/cp1251_literal.h"

// Twelve blanks, the application name, two lines about the dictionary and an empty line.
inline constexpr auto LegacyHelpHeading =
    cp1251("            \nDictavo\nDictionary for Dictavo\nKeypad word search\n\n");

// What the phone's keys do, in the internal code; no final line feed.
inline constexpr auto LegacyKeyHelp = cp1251(
    "\n[1] ... [9]\nПоиск. Слова вводятся методом Т9, т.е. например чтобы найти слово 'hello', "
    "набирайте 4-3-5-5-6.\n\n[Right key]\nПеревод\n\n[*]\nВыбор языка\n\n[#]\nВыбор раскладки");
