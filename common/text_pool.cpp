// StringPool: arena of 65536-byte blocks holding NUL-terminated texts until the run ends.
#include "common/text_pool.h"

#include <cstring>

uint8_t* pool_store(StringPool& pool, const uint8_t* text, size_t length) {
  if (pool.blocks.empty() || pool.fill + length > PoolBlockSize - 2) {
    pool.blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(PoolBlockSize));  // only written bytes are read
    pool.fill = 0;
  }
  uint8_t* copy = pool.blocks.back().get() + pool.fill;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  pool.fill += length + 1;
  return copy;
}
