// The run's StringPool: the word and translation texts and the substitution table's substrings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/text_pool.h"

namespace convert {

extern StringPool g_pool;

// `pool_store` in the run's pool.
uint8_t* pool_store(const uint8_t* text, size_t length);

}  // namespace convert
