// Word containers: one byte image per index number, holding its word records (and, once the
// headers are assembled, the key index in front of them).
#include "convert/word_containers.h"

#include <algorithm>
#include <cstring>

#include "common/chunk_format.h"
#include "convert/run_state.h"

namespace convert {

void allocate_word_containers() {
  for (WordContainer& container : g_run.word_containers) container = {std::vector<uint8_t>(ContainerBufferSize, 0), 0};
}

int32_t word_container_fill(int index) { return g_run.word_containers[index].fill; }

int32_t word_container_append(int index, const uint8_t* bytes, int32_t length) {
  WordContainer& container = g_run.word_containers[index];
  size_t needed = static_cast<size_t>(container.fill) + static_cast<size_t>(length);
  // An oversized container keeps growing; the header assembly's size check reports it.
  if (needed > container.bytes.size()) container.bytes.resize(std::max(needed, 2 * container.bytes.size()), 0);
  int32_t offset = container.fill;
  std::memcpy(container.bytes.data() + offset, bytes, static_cast<size_t>(length));
  container.fill += length;
  return offset;
}

void append_terminators() {
  static const uint8_t Terminator[RecordAreaEndSize] = {};
  for (int index = 0; index < IndexCount; ++index) word_container_append(index, Terminator, RecordAreaEndSize);
}

}  // namespace convert
