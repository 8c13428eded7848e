#pragma once

// Small helpers shared by the records of the game objects.

#include "Core_File.h"
#include "Core_String.h"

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

        using Core::ReadCount;

        // Whether a file or folder name read from a stream may be joined to
        // a resource folder: not empty, no separator of either kind, neither
        // "." nor "..", so that the path cannot leave that folder.
        bool IsPlainFileName(const Core::String& name);

        // The layer as an object of the stream, and back.
        Core::Object* AsObject(Layer* layer);
        Layer* ReadLayer(Core::File& file);
    }
}
