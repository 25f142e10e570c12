// Translation containers: the translations packed back to back into containers of at most
// MaxContainerSize bytes, addressed by TranslationRefs relative to each index's base container.
#include "translation_containers.h"

#include <cstring>

#include "container_limits.h"
#include "message.h"
#include "run_state.h"

TranslationContainers g_translations;

uint32_t append_translation(const uint8_t* bytes, int32_t length) {
  TranslationContainers& t = g_translations;
  if (t.fill + length > MaxContainerSize) {
    t.current += 1;
    t.fill = 0;
  }
  if (static_cast<int32_t>(t.list.size()) == t.current) {  // the container just started, or the very first one
    if (t.current >= MaxTranslationContainers) fatal("fatal: too many translation containers\n");
    t.list.push_back({std::vector<uint8_t>(ContainerBufferSize, 0), 0});
  }
  uint32_t ref = (static_cast<uint32_t>(t.current) << 16) + static_cast<uint32_t>(t.fill);
  TranslationContainer& container = t.list.back();
  std::memcpy(container.bytes.data() + t.fill, bytes, static_cast<size_t>(length));
  t.fill += length;
  container.fill = t.fill;
  if (t.fill > g_stats.max_translation_container_size) g_stats.max_translation_container_size = t.fill;
  return ref;
}

uint32_t store_translation(int index, const WordEntry& word, int32_t ordinal) {
  uint32_t ref = append_translation(word.translation, word.translation_length);
  if (ordinal == 0) g_translations.base_containers[index] = ref & 0xFFFF0000u;
  uint32_t relative = ref - g_translations.base_containers[index];
  if ((relative >> 16) > MaxContainerDelta) {
    fatal("fatal: index %i%i takes more than 16 translation containers\n", index_first_key(index),
          index_second_key(index));
  }
  return relative;
}
