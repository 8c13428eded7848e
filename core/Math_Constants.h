#pragma once

// Constants that the math types' implementations share.

namespace Math
{
    // How near to zero a discriminant counts as zero in the tests of lines,
    // segments and rays.
    inline constexpr float kEpsilon = 0.0005f;

    // A matrix whose determinant lies this near to zero has no inverse.
    inline constexpr float kSingular = 0.0005f;

    // Degrees to radians, for the rotations the matrices build.
    inline constexpr float kDegreesToRadians = 0.017453292f;
}
