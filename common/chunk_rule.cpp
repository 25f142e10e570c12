// The chunk rule both converters use for their key slots: when a word entered into a slot begins a
// new chunk, and the chunk statistics that go with it.
#include "common/chunk_rule.h"

#include "common/message.h"

void print_chunk_shape(const ChunkStatistics& stats) {
  emit_message("Max chunk length = %i (key=", stats.max_chunk_length);
  for (int i = 0; i < stats.longest_chunk_key_count; ++i) emit_message("%i", stats.longest_chunk_keys[i]);
  emit_message(")\n");
  emit_message("Max chunks on index = %i\n", stats.max_chunks_on_index);
  emit_message("Corrected chunks = %i\n", stats.corrected_chunks);
}
