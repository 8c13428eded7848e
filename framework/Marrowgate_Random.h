#pragma once

// The random values of particle systems and emitters. They draw on one
// generator with the classic C runtime's sequence (a linear congruential
// generator, state x 214013 + 2531011, results 0 to 32767), one per thread and
// never seeded, so every run gives the same sequence on every platform.

#include "Math_Color.h"
#include "Math_Vector2D.h"

namespace Marrowgate
{
    // The next value of the sequence, 0 to 32767.
    int Rand();
    // Restarts this thread's sequence as if seeded with seed (1 at start-up).
    void SeedRand(unsigned int seed);

    // Rand() / 32767 as a float: 0 to 1, both ends included.
    float RandomUnit();
    // a + r (b - a); either order of a and b works.
    float RandomFloat(float a, float b);
    // 0 to |n| rounded (a fraction of exactly 0.5 rounds down), with n's sign.
    int RandomInt(int n);
    // A point of the segment from a to b (one draw for both coordinates).
    Math::Vector2D RandomPoint(const Math::Vector2D& a, const Math::Vector2D& b);
    // One draw for all four components.
    Math::Color RandomColor(const Math::Color& a, const Math::Color& b);
}
