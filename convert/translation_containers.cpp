// Translation containers: the translations packed back to back into containers of at most
// MaxContainerSize bytes, addressed by TranslationRefs relative to each index's base container.
#include "convert/translation_containers.h"

#include <cstring>

#include "common/chunk_format.h"
#include "common/message.h"
#include "convert/run_state.h"

namespace convert {

TranslationContainers g_translations;

TranslationRef append_translation(const uint8_t* bytes, int32_t length) {
  std::vector<TranslationContainer>& list = g_translations.list;
  // The very first translation, or one that does not fit the current container, starts a new one.
  if (list.empty() || list.back().fill + length > MaxContainerSize) {
    if (list.size() == MaxTranslationContainers && !g_settings.planning)
      fatal("fatal: too many translation containers\n");
    list.push_back({std::vector<uint8_t>(ContainerBufferSize, 0), 0});
  }
  TranslationContainer& container = list.back();
  TranslationRef ref{static_cast<uint32_t>(list.size() - 1), static_cast<uint32_t>(container.fill)};
  std::memcpy(container.bytes.data() + container.fill, bytes, static_cast<size_t>(length));
  container.fill += length;
  if (container.fill > g_stats.max_translation_container_size) g_stats.max_translation_container_size = container.fill;
  return ref;
}

TranslationRef store_translation(int index, const WordEntry& word, int32_t ordinal) {
  TranslationRef ref = append_translation(word.translation, word.translation_length);
  if (ordinal == 0) g_translations.base_containers[index] = ref.container;
  g_translations.last_containers[index] = ref.container;
  TranslationRef relative{ref.container - g_translations.base_containers[index], ref.offset};
  if (relative.container > MaxContainerDelta && !g_settings.planning) {
    fatal("fatal: index %i%i takes more than 16 translation containers\n", index_first_key(index),
          index_second_key(index));
  }
  return relative;
}

}  // namespace convert
