// StringPool: arena of 65536-byte blocks holding NUL-terminated texts until the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr size_t PoolBlockSize = 65536;

struct StringPool {
  std::vector<std::unique_ptr<uint8_t[]>> blocks;  // the last one is the current block
  size_t fill = 0;                                 // bytes used in the current block
};

// Stores a copy of the `length` bytes of `text` and a terminating zero byte in `pool`; the copy
// stays valid and unmoved until the pool is reset. A text that does not fit the current block
// (its last byte is never used) starts a new block; `length` is at most PoolBlockSize - 2.
uint8_t* pool_store(StringPool& pool, const uint8_t* text, size_t length);
