// The layouts each program offers: how the command line names them, the id a dictionary header
// stores for them, their static table and keypad help text.
#include "common/layout_choices.h"

#include <cstring>

static const NamedLayout ChunkLayouts[] = {
    {0, "e", "latin", &LayoutTableE, LayoutHelpTextBlank.text()},
    {1, "t", "russian, translit", &LayoutTableT, LayoutHelpTextT.text()},
    {2, "s", "russian, siemens and alcatel", &LayoutTableS, LayoutHelpTextS.text()},
    {3, "n", "russian, nokia and ericsson", &LayoutTableN, LayoutHelpTextN.text()},
    {9, "1", "numeric", &LayoutTable1, LayoutHelpTextBlank.text()},
};

// dicpack's translit layout: layout t with Я and я on key 7.
static constexpr LayoutTable LegacyLayoutTableTe = make_layout({{7, "я"}}, LayoutTableT);

static const NamedLayout LegacyLayouts[] = {
    {0, "er", "latin and digits", &LayoutTable1, {}},
    {1, "se", "russian, nokia and ericsson", &LayoutTableN, {}},
    {2, "te", "russian, translit", &LegacyLayoutTableTe, {}},
};

const NamedLayout* chunk_layout_by_letter(char letter) {
  char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  for (const NamedLayout& layout : ChunkLayouts) {
    if (layout.code[0] == lower) return &layout;
  }
  return nullptr;
}

const NamedLayout* legacy_layout_by_code(const char* code) {
  for (const NamedLayout& layout : LegacyLayouts) {
    if (std::strcmp(code, layout.code) == 0) return &layout;
  }
  return nullptr;
}

const NamedLayout* chunk_layout(uint8_t id) {
  for (const NamedLayout& layout : ChunkLayouts) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

const NamedLayout* legacy_layout(uint8_t id) {
  for (const NamedLayout& layout : LegacyLayouts) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}
