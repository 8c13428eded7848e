#pragma once

// The memory stream of network messages. Texts are a uint32 length and the
// bytes; objects are a presence byte, the class name and the object's
// network record. Objects read from a stream are made only from the
// registered network prototypes, never from any class by name.

#include "Core_File.h"
#include "Core_String.h"

namespace Marrowgate
{
    class NetworkFile : public Core::MemoryFile
    {
    public:
        using Core::MemoryFile::MemoryFile;

        static Core::File& WriteString(Core::File& stream, const Core::String& text);
        // A length of 0 leaves text unchanged; a length past the end fails
        // the stream and leaves text unchanged.
        static Core::File& ReadString(Core::File& stream, Core::String& text);

        void WriteObject(Core::Object* object) override;
        Core::Object* ReadObject() override;
    };
}
