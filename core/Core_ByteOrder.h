#pragma once

// Reading and writing integers stored with a fixed byte order in files,
// whatever the order of the machine.

#include <cstdint>

namespace Core
{
    inline uint16_t ReadLittleEndian16(const uint8_t* bytes)
    {
        return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    }

    inline uint32_t ReadLittleEndian32(const uint8_t* bytes)
    {
        return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    }

    inline int32_t ReadLittleEndianInt32(const uint8_t* bytes)
    {
        return static_cast<int32_t>(ReadLittleEndian32(bytes));
    }

    inline uint32_t ReadBigEndian32(const uint8_t* bytes)
    {
        return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    }

    inline void WriteLittleEndian32(uint8_t* bytes, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
