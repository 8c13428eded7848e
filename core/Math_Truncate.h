#pragma once

// A number made an int32 the one way the engine does it: truncated toward
// zero; a number beyond the int32 range becomes the end it passes
// (INT32_MAX for 2^31 and up, +infinity included; INT32_MIN for -2^31 - 1
// and down, -infinity included); a number that is none (NaN) becomes 0.
// A plain conversion of such numbers is undefined. Script arguments meant as
// integers, indices, counts and ids, grid cells and cursor positions all go
// through it; where an unsigned 32-bit value is meant, the result is read
// as one (-1 gives 4294967295, 2^32 gives 2147483647).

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
