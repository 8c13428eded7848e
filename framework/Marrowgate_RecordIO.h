#pragma once

// Small helpers shared by the records of the game objects.

#include "Core_File.h"

#include <cstdint>

namespace Marrowgate
{
    class Layer;

    namespace RecordIO
    {
        inline bool WriteFlag(Core::File& file, bool flag)
        {
            return file.WriteValue(static_cast<uint8_t>(flag ? 1 : 0));
        }

        // A uint32 count of items that take at least minimumItemSize bytes
        // each: false (and the file's read error set) when the count could
        // not be read or promises more than the file still holds.
        inline bool ReadCount(Core::File& file, uint32_t& count, uint32_t minimumItemSize = 1)
        {
            uint32_t value = 0;
            if (!file.ReadValue(value))
            {
                file.SetReadError();
                return false;
            }
            if (static_cast<uint64_t>(value) * minimumItemSize > file.GetRemaining())
            {
                file.SetReadError();
                return false;
            }
            count = value;
            return true;
        }

        // The layer as an object of the stream, and back.
        Core::Object* AsObject(Layer* layer);
        Layer* ReadLayer(Core::File& file);
    }
}
