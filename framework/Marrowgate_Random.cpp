/*
 * Steps one linear congruential state per thread and scales each draw into a float, on which the
 * interpolating functions build, so every call below RandomUnit advances the sequence by exactly
 * one step.
 */
#include "Marrowgate_Random.h"

#include <cstdint>
#include <cstdlib>

namespace Marrowgate
{
    namespace
    {
        thread_local uint32_t randomState = 1;
    }

    int Rand()
    {
        randomState = randomState * 214013u + 2531011u;
        return static_cast<int>((randomState >> 16) & 0x7FFFu);
    }

    void SeedRand(unsigned int seed)
    {
        randomState = seed;
    }

    float RandomUnit()
    {
        return static_cast<float>(static_cast<double>(Rand()) / 32767.0);
    }

    float RandomFloat(float a, float b)
    {
        float r = RandomUnit();
        return a + r * (b - a);
    }

    // The magnitude is rounded first and the sign put back last, so both signs round alike: n = -3
    // with a draw of 0.6 gives 1.8, then 2, then -2.
    int RandomInt(int n)
    {
        float r = RandomUnit();
        int m = std::abs(n);
        float x = r * static_cast<float>(m);
        int k = static_cast<int>(x);
        if (x - static_cast<float>(k) > 0.5f)
            ++k;
        return n < 0 ? -k : k;
    }

    Math::Vector2D RandomPoint(const Math::Vector2D& a, const Math::Vector2D& b)
    {
        float r = RandomUnit();
        return a + (b - a) * r;
    }

    Math::Color RandomColor(const Math::Color& a, const Math::Color& b)
    {
        float r = RandomUnit();
        return Math::Color(a.r + (b.r - a.r) * r, a.g + (b.g - a.g) * r, a.b + (b.b - a.b) * r,
                           a.a + (b.a - a.a) * r);
    }
}
