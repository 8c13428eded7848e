/*
 * Computes the 64-bit hash in one XXH64 call; results are comparable only under equal seeds.
 */
#include "Renderer_ContentHash.h"

#include <xxhash.h>

namespace Renderer {

uint64_t HashBytes(const uint8_t* data, size_t size, uint64_t seed)
{
    return XXH64(data, size, seed);
}

} // namespace Renderer
