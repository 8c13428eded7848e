#pragma once

// A 64-bit hash that tells files and pixel blocks apart (not a defence
// against someone crafting a collision). Fast enough to check every level
// of the pictures a level switch reads: xxHash64, from libxxhash.

#include <cstddef>
#include <cstdint>

namespace Renderer {

uint64_t HashBytes(const uint8_t* data, size_t size, uint64_t seed = 0);

} // namespace Renderer
