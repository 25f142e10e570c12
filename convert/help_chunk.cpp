// Help chunk: the help file's text, converted like dictionary text, with the layout's keypad help
// appended; it is held in the help text buffer until it is written as chunk 65.
#include "convert/help_chunk.h"

#include <unistd.h>

#include <cstring>

#include "common/line_reader.h"
#include "common/message.h"
#include "convert/run_state.h"

namespace convert {

static constexpr size_t ByteOrderMarkLength = 3;

// Copies the NUL-terminated `source` to `destination` without carriage returns and with every
// line feed replaced by "$", terminator included.
static void convert_line_ends(const uint8_t* source, uint8_t* destination) {
  size_t out = 0;
  for (size_t in = 0;; ++in) {
    uint8_t b = source[in];
    if (b == '\r') continue;
    destination[out++] = b == '\n' ? '$' : b;
    if (b == 0) return;
  }
}

void build_help_chunk(int help_fd, EncodingMode mode, ByteText layout_help_text) {
  WorkBuffers& buffers = g_run.buffers;
  uint8_t* file_bytes = buffers.decoded_line.data();
  size_t read = read_up_to(help_fd, file_bytes, WorkBufferSize);
  if (read == WorkBufferSize) fatal("fatal: help text too long\n");  // no room left for the terminator
  file_bytes[read] = 0;
  if (mode == EncodingMode::utf8 && starts_with_bom(file_bytes, read)) file_bytes += ByteOrderMarkLength;

  convert_line_ends(file_bytes, buffers.raw_line.data());
  DecodedText decoded = decode_text(g_run.specials, buffers.raw_line.data(), buffers.help_text.data(), mode);
  size_t length = decoded.length + layout_help_text.length;
  if (length > WorkBufferSize - 1) fatal("fatal: help text too long\n");
  std::memcpy(buffers.help_text.data() + decoded.length, layout_help_text.bytes, layout_help_text.length);
  buffers.help_text[length] = 0;
  g_run.help_chunk.length = length;
}

}  // namespace convert
