// The run's StringPool: the word and translation texts and the substitution table's substrings.
#include "convert/string_pool.h"

namespace convert {

StringPool g_pool;

uint8_t* pool_store(const uint8_t* text, size_t length) { return pool_store(g_pool, text, length); }

}  // namespace convert
