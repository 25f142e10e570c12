// Help chunk: the help file's text, converted like dictionary text, with the layout's keypad help
// appended; it is held in the help text buffer until it is written as chunk 65.
#pragma once

#include <cstddef>

#include "common/cp1251_literal.h"
#include "common/decode.h"

namespace convert {

struct HelpChunk {
  size_t length = 0;  // bytes of the finished help text in the help text buffer, without its terminator
};

// Reads the open help file `help_fd` (one read of up to a work buffer), turns line
// ends into "$", decodes the text in `mode` and appends `layout_help_text`. In UTF-8 mode a byte
// order mark at the start of the file is skipped. A help file that fills the work buffer, or a
// help text that with the keypad help does not fit the help text buffer, ends the run.
void build_help_chunk(int help_fd, EncodingMode mode, ByteText layout_help_text);

}  // namespace convert
