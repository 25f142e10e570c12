// Size limits shared by translation containers and word containers.
#pragma once

#include <cstdint>

namespace convert {

// Largest container the phone application reads as one chunk, in bytes.
inline constexpr int32_t MaxContainerSize = 16356;
// Buffer a container is built in; the 16 bytes past the maximum are never written out.
inline constexpr int32_t ContainerBufferSize = 16372;

}  // namespace convert
