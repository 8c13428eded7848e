#pragma once

// Small helpers shared by the physics records: counts read from a stream are
// checked against the bytes that remain before anything is sized by them.

#include "Core_File.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Physics2D::Stream
{

using Core::ReadCount;

// A float sequence: a u32 count, then that many f32.
template <class Allocator>
void WriteFloats(Core::File& file, const std::vector<float, Allocator>& values)
{
    file.WriteValue(static_cast<uint32_t>(values.size()));
    for (float value : values)
        file.WriteValue(value);
}

// The sequence is replaced only when the whole of it could be read.
template <class Allocator>
bool ReadFloats(Core::File& file, std::vector<float, Allocator>& values)
{
    uint32_t count = 0;
    if (!ReadCount(file, count, sizeof(float)))
        return false;
    std::vector<float, Allocator> read(count);
    for (float& value : read)
    {
        if (!file.ReadValue(value))
        {
            file.SetReadError();
            return false;
        }
    }
    values = std::move(read);
    return true;
}

// A value read that sets the file's read error when it fails.
template <class T>
inline bool Read(Core::File& file, T& value)
{
    if (file.ReadValue(value))
        return true;
    file.SetReadError();
    return false;
}

} // namespace Physics2D::Stream
