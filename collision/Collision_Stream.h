#pragma once

// Small helpers for the collision records: every value goes through the
// file's raw write and read one field at a time, little-endian as it lies in
// memory. Reads report failure; counts read from a stream are checked against
// the bytes that remain before anything is allocated for them.

#include "Core_File.h"
#include "Math_Vector2D.h"

#include <cstdint>

namespace Collision2D
{

template <class T>
bool WriteValue(Core::File& file, const T& value)
{
    return file.WriteValue(value);
}

template <class T>
bool ReadValue(Core::File& file, T& value)
{
    return file.ReadValue(value);
}

inline bool WriteVector(Core::File& file, const Math::Vector2D& v)
{
    const bool ok = file.WriteValue(v.x);
    return file.WriteValue(v.y) && ok;
}

inline bool ReadVector(Core::File& file, Math::Vector2D& v)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!file.ReadValue(x) || !file.ReadValue(y))
        return false;
    v.x = x;
    v.y = y;
    return true;
}

// True when count items of at least minimumBytes each can still be read; a
// negative count never fits. Marks the file's read error otherwise.
inline bool CountFits(Core::File& file, std::int64_t count, std::uint64_t minimumBytes)
{
    if (count < 0 || (minimumBytes != 0 && static_cast<std::uint64_t>(count) > file.GetRemaining() / minimumBytes))
    {
        file.SetReadError();
        return false;
    }
    return true;
}

} // namespace Collision2D
