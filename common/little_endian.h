// Little-endian storage of multi-byte numbers: every number in every output file is stored least
// significant byte first.
#pragma once

#include <cstdint>

// Stores the low 16 bits of `value` at `position`.
inline void put_le16(uint8_t* position, uint32_t value) {
  position[0] = static_cast<uint8_t>(value);
  position[1] = static_cast<uint8_t>(value >> 8);
}

// Stores the low 24 bits of `value` at `position`.
inline void put_le24(uint8_t* position, uint32_t value) {
  put_le16(position, value);
  position[2] = static_cast<uint8_t>(value >> 16);
}

// Stores all 32 bits of `value` at `position`.
inline void put_le32(uint8_t* position, uint32_t value) {
  put_le16(position, value);
  put_le16(position + 2, value >> 16);
}

// The 16-, 24- and 32-bit numbers stored at `position`.
inline uint32_t get_le16(const uint8_t* position) { return position[0] | (uint32_t{position[1]} << 8); }
inline uint32_t get_le24(const uint8_t* position) { return get_le16(position) | (uint32_t{position[2]} << 16); }
inline uint32_t get_le32(const uint8_t* position) { return get_le16(position) | (get_le16(position + 2) << 16); }
