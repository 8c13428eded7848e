#pragma once

// A number made an int32 the one way the engine does it: truncated toward
// zero, held within the int32 range (the infinities at its ends), and 0 for
// a number that is none. Script arguments meant as integers, grid cells and
// cursor positions all go through it.

#include <cstdint>

namespace Math
{
    constexpr int32_t TruncateToInt32(double value)
    {
        if (value != value)
            return 0;
        if (value >= 2147483647.0)
            return INT32_MAX;
        if (value <= -2147483648.0)
            return INT32_MIN;
        return static_cast<int32_t>(value);
    }
}
