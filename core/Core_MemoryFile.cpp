/*
 * Holds a file's contents in a growing byte buffer. Writes append at the end, while reads copy
 * from a separate position that moves on by the bytes taken, so data comes back in the order it
 * went in.
 */
#include "Core_File.h"

#include <cstring>
#include <limits>

namespace Core
{
    MemoryFile::MemoryFile(const void* data, std::size_t size)
    {
        if (data != nullptr && size != 0)
            Write(data, size);
    }

    bool MemoryFile::Write(const void* data, std::size_t size)
    {
        if (size == 0)
            return true;
        // The read position is 32 bits wide: the buffer stays below 4 GB.
        if (data == nullptr || size > std::numeric_limits<uint32_t>::max() - bytes.size())
            return false;
        const uint8_t* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
        return true;
    }

    bool MemoryFile::Read(void* data, std::size_t size)
    {
        if (size == 0)
            return true;
        // A read succeeds whole or not at all: with 10 bytes left, asking for 12 copies nothing
        // and leaves the position unchanged.
        if (data == nullptr || size > GetRemaining())
        {
            SetReadError();
            return false;
        }
        std::memcpy(data, bytes.data() + readPosition, size);
        readPosition += static_cast<uint32_t>(size);
        return true;
    }

    uint64_t MemoryFile::GetRemaining()
    {
        return bytes.size() > readPosition ? bytes.size() - readPosition : 0;
    }
}
