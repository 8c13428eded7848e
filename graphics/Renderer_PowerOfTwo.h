#pragma once

// Powers of two for texture sizes: the test and the next, previous and
// nearest power.

#include <cstdint>

namespace Renderer {

// Exactly one bit set (0 is no power of two).
bool IsPowerOfTwo(int32_t value);
// The power above the highest set bit (1 for 0, 2^31 at the top).
int32_t NextPowerOfTwo(int32_t value);
// The power below a value; the highest bit itself when lower bits are set.
int32_t PreviousPowerOfTwo(int32_t value);
// The nearer of the two; ties go up.
int32_t NearestPowerOfTwo(int32_t value);

} // namespace Renderer
