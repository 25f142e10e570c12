// The entries whose words are typed with keys that begin with the typed keys, in the order the
// phone lists them: what find prints and what the preview lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "dicview/key_prefix.h"

namespace dicview {

// One entry found: its word and its translation in the internal code.
struct FoundEntry {
  const uint8_t* word;
  size_t word_length;
  const uint8_t* translation;
  size_t translation_length;
};

using FoundVisitor = std::function<void(const FoundEntry& entry)>;

// Hands every entry found in the convert directory of g_chunks (or the dicpack dictionary of
// g_legacy) to `visit`, in the order the phone lists them.
void find_entries_chunks(const TypedKeys& typed, const FoundVisitor& visit);
void find_entries_legacy(const TypedKeys& typed, const FoundVisitor& visit);

}  // namespace dicview
