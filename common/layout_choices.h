// The layouts each program offers: how the command line names them, the id a dictionary header
// stores for them, their static table and keypad help text.
#pragma once

#include <cstdint>

#include "common/cp1251_literal.h"
#include "common/layouts.h"

struct NamedLayout {
  uint8_t id;        // as stored in the header
  const char* code;  // as given on the converter's command line
  const char* name;
  const LayoutTable* table;  // the static table, before special codes receive their keys
  ByteText help_text;        // keypad help appended to a convert help chunk
};

// convert's layout for a command-line letter (upper or lower case), or nullptr.
const NamedLayout* chunk_layout_by_letter(char letter);

// dicpack's layout for a layout code, compared exactly, or nullptr.
const NamedLayout* legacy_layout_by_code(const char* code);

// The layout of a convert index chunk, or nullptr for an id no layout has.
const NamedLayout* chunk_layout(uint8_t id);

// The layout of a dicpack index file, or nullptr for an id no layout has.
const NamedLayout* legacy_layout(uint8_t id);
