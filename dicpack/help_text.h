// The help text of the dictionary: a fixed heading, the description line and the key help.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dicpack {

// Composes the help text around the description line (its bytes as read, undecoded).
std::vector<uint8_t> compose_help_text(const uint8_t* description, size_t length);

}  // namespace dicpack
