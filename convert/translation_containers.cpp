// Translation containers: the translations packed back to back into containers of at most
// MaxContainerSize bytes, addressed by TranslationRefs relative to each index's base container.
#include "convert/translation_containers.h"

#include <cstring>

#include "common/chunk_format.h"
#include "convert/limits.h"
#include "convert/run_state.h"

namespace convert {

TranslationRef append_translation(const uint8_t* bytes, int32_t length, int64_t line) {
  std::vector<TranslationContainer>& list = g_run.translations.list;
  // The very first translation, or one that does not fit the current container, starts a new one.
  if (list.empty() || !translation_fits_container(list.back().fill, length)) {
    list.push_back({std::vector<uint8_t>(ContainerBufferSize, 0), 0});
  }
  if (list.size() > MaxTranslationContainers) {
    note_breach(g_run.breaches, Limit::translation_containers, {}, static_cast<int64_t>(list.size()),
                MaxTranslationContainers, line);
  }
  TranslationContainer& container = list.back();
  TranslationRef ref{static_cast<uint32_t>(list.size() - 1), static_cast<uint32_t>(container.fill)};
  std::memcpy(container.bytes.data() + container.fill, bytes, static_cast<size_t>(length));
  container.fill += length;
  int32_t& largest = g_run.stats.max_translation_container_size;
  if (container.fill > largest) largest = container.fill;
  return ref;
}

TranslationRef store_translation(int index, const WordEntry& word, int32_t ordinal) {
  TranslationContainers& translations = g_run.translations;
  TranslationRef ref = append_translation(word.translation, word.translation_length, word.line);
  if (ordinal == 0) translations.base_containers[index] = ref.container;
  translations.last_containers[index] = ref.container;
  TranslationRef relative{ref.container - translations.base_containers[index], ref.offset};
  if (relative.container > MaxContainerDelta) {
    note_breach(g_run.breaches, Limit::index_translation_containers, index_keys(index), relative.container + 1,
                MaxContainerDelta + 1, word.line);
  }
  return relative;
}

uint32_t translation_containers_spanned(int index) {
  const TranslationContainers& translations = g_run.translations;
  return translations.last_containers[index] - translations.base_containers[index] + 1;
}

}  // namespace convert
