#include "Renderer_ContentHash.h"

#include <cstring>

namespace Renderer {

namespace {

// The primes and rounds of the well-known xxHash64 design: four lanes of
// multiply and rotate over 32-byte blocks, then the tail and a final mix.
constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Prime3 = 0x165667B19E3779F9ull;
constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t Prime5 = 0x27D4EB2F165667C5ull;

uint64_t RotateLeft(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

uint64_t Load64(const uint8_t* p)
{
    uint64_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

uint32_t Load32(const uint8_t* p)
{
    uint32_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

uint64_t Round(uint64_t accumulator, uint64_t input)
{
    accumulator += input * Prime2;
    return RotateLeft(accumulator, 31) * Prime1;
}

uint64_t MergeRound(uint64_t hash, uint64_t lane)
{
    hash ^= Round(0, lane);
    return hash * Prime1 + Prime4;
}

} // namespace

uint64_t HashBytes(const uint8_t* data, size_t size, uint64_t seed)
{
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    uint64_t hash;
    if (size >= 32) {
        uint64_t lanes[4] = {seed + Prime1 + Prime2, seed + Prime2, seed, seed - Prime1};
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i)
                lanes[i] = Round(lanes[i], Load64(p + 8 * i));
        }
        hash = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
               RotateLeft(lanes[3], 18);
        for (uint64_t lane : lanes)
            hash = MergeRound(hash, lane);
    } else {
        hash = seed + Prime5;
    }
    hash += static_cast<uint64_t>(size);
    for (; end - p >= 8; p += 8)
        hash = RotateLeft(hash ^ Round(0, Load64(p)), 27) * Prime1 + Prime4;
    if (end - p >= 4) {
        hash = RotateLeft(hash ^ (static_cast<uint64_t>(Load32(p)) * Prime1), 23) * Prime2 + Prime3;
        p += 4;
    }
    for (; p < end; ++p)
        hash = RotateLeft(hash ^ (*p * Prime5), 11) * Prime1;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return hash;
}

} // namespace Renderer
