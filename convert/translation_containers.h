// Translation containers: the translations packed back to back into containers of at most
// MaxContainerSize bytes, addressed by TranslationRefs relative to each index's base container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "convert/word_index.h"

namespace convert {

struct TranslationContainer {
  std::vector<uint8_t> bytes;  // ContainerBufferSize bytes, zeroed when created
  int32_t fill = 0;            // bytes used, the length of its chunk file
};

// The container being filled is the last of the list; its number is its place in the list.
struct TranslationContainers {
  std::vector<TranslationContainer> list;     // in order of creation; only the last one is filled
  uint32_t base_containers[IndexCount] = {};  // per index: the container of its first translation
  uint32_t last_containers[IndexCount] = {};  // per index: the container of its last translation
};

// Stores a copy of the `length` bytes of a translation, in the current container or, when it
// does not fit there, at the start of the next one. Returns its TranslationRef. More than
// MaxTranslationContainers containers are a limit breach, for the dictionary line `line`.
TranslationRef append_translation(const uint8_t* bytes, int32_t length, int64_t line);

// Stores the translation of `word`, the word with `ordinal` in index `index`, and returns its
// TranslationRef relative to the index's base container (set at the index's first word): its
// container is the container delta. An index whose translations need a 17th container is a limit
// breach.
TranslationRef store_translation(int index, const WordEntry& word, int32_t ordinal);

// Translation containers that the translations of index `index` span, from its base container.
uint32_t translation_containers_spanned(int index);

}  // namespace convert
