// The limits of the chunk-file format that a dictionary can go past, and the breaches of them that
// a run notes.
#pragma once

#include "common/limit_breach.h"

namespace convert {

enum class Limit {
  translation_containers,        // all translations take more than MaxTranslationContainers containers
  index_translation_containers,  // one index's translations span more than MaxContainerDelta + 1 containers
  key_slot_chunks,               // a key slot holds more than MaxChunksOnSlot chunks
  word_container_size,           // a word container of more than MaxContainerSize bytes
};

using Breach = LimitBreach<Limit>;
using Breaches = BreachList<Limit>;

}  // namespace convert
