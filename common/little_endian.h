// Little-endian storage of multi-byte numbers: every number in every output file is stored least
// significant byte first.
#pragma once

#include <cstdint>

// Stores the low 16 bits of `value` at `position`.
inline void put_le16(uint8_t* position, uint32_t value) {
  position[0] = static_cast<uint8_t>(value);
  position[1] = static_cast<uint8_t>(value >> 8);
}

// Stores all 32 bits of `value` at `position`.
inline void put_le32(uint8_t* position, uint32_t value) {
  put_le16(position, value);
  put_le16(position + 2, value >> 16);
}
