// The keyboard layouts that a dictionary header names by its layout id, for display and checking.
#pragma once

#include <cstdint>

#include "cp1251_literal.h"
#include "layouts.h"

struct NamedLayout {
  uint8_t id;        // as stored in the header
  const char* code;  // as given on the converter's command line
  const char* name;
  const LayoutTable* table;  // the static table, before special codes receive their keys
  ByteText help_text;        // keypad help appended to a convert help chunk
};

// The layout of a convert index chunk, or nullptr for an id no layout has.
const NamedLayout* chunk_layout(uint8_t id);

// The layout of a dicpack index file, or nullptr for an id no layout has.
const NamedLayout* legacy_layout(uint8_t id);
