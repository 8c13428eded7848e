/*
 * Rounds sizes to powers of two through the position of the highest set bit; the nearest power is
 * chosen between the previous and the next one.
 */
#include "Renderer_PowerOfTwo.h"

namespace Renderer {

// Index of the highest set bit; 0 for a value of 0.
static int HighestBit(uint32_t value)
{
    int bit = 0;
    while (value >>= 1)
        ++bit;
    return bit;
}

static int32_t PowerOf(int exponent)
{
    return static_cast<int32_t>(uint32_t{1} << exponent);
}

bool IsPowerOfTwo(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

int32_t NextPowerOfTwo(int32_t value)
{
    if (value == 0)
        return 1;
    const int h = HighestBit(static_cast<uint32_t>(value));
    return PowerOf(h == 31 ? 31 : h + 1);
}

int32_t PreviousPowerOfTwo(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    const int h = HighestBit(bits);
    if (h == 0)
        return 1;
    const uint32_t top = uint32_t{1} << h;
    // An exact power steps down to the one below it: 8 gives 4, while 9 gives 8.
    return PowerOf(bits != top ? h : h - 1);
}

int32_t NearestPowerOfTwo(int32_t value)
{
    if (IsPowerOfTwo(value))
        return value;
    // The upper power passes through uint32_t so that 2^31 stays positive in the 64-bit
    // comparison. For 6 both distances are 2, so 8 wins.
    const int64_t lower = PreviousPowerOfTwo(value);
    const int64_t upper = static_cast<uint32_t>(NextPowerOfTwo(value));
    return (value - lower < upper - value) ? static_cast<int32_t>(lower) : static_cast<int32_t>(upper);
}

} // namespace Renderer
