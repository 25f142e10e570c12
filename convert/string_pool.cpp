// StringPool: arena of 65536-byte blocks holding NUL-terminated texts until the run ends.
#include "string_pool.h"

#include <cstring>

StringPool g_pool;

uint8_t* pool_store(const uint8_t* text, size_t length) {
  if (g_pool.blocks.empty() || g_pool.fill + length > PoolBlockSize - 2) {
    g_pool.blocks.push_back(std::make_unique<uint8_t[]>(PoolBlockSize));
    g_pool.fill = 0;
  }
  uint8_t* copy = g_pool.blocks.back().get() + g_pool.fill;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  g_pool.fill += length + 1;
  return copy;
}
