// Limit breaches: the places where a dictionary goes past a hard limit of its format, kept as
// data. A normal converter run ends at its first breach with that limit's fatal message; a
// planning run (dicfit) notes every breach and goes on, and the planner reads the list. Each
// converter names its format's limits in an enum of its own.
#include "common/limit_breach.h"

KeySequence key_prefix(const uint16_t* keys, int count) {
  KeySequence prefix{};
  std::copy(keys, keys + count, prefix.keys);
  prefix.count = count;
  return prefix;
}

uint64_t breach_place(int limit, const KeySequence& keys) {
  // Keys 2 to 9 take three bits each.
  uint64_t place = static_cast<uint64_t>(limit) << 8 | static_cast<uint64_t>(keys.count);
  for (int i = 0; i < keys.count; ++i) place = place << 3 | (keys.keys[i] & 7u);
  return place;
}
