/*
 * Puts texts and whole game objects into a network stream and takes them out again in the same
 * order. Writing an object gives a presence byte, its class name and its record; reading uses the
 * name to find a prototype, clones it and lets the clone read the record. Both directions need an
 * active network with a world.
 */
#include "Network_NetworkFile.h"

#include "Network_MarrowNet.h"

namespace Marrowgate
{
    Core::File& NetworkFile::WriteString(Core::File& stream, const Core::String& text)
    {
        stream.WriteValue(static_cast<uint32_t>(text.size()));
        if (!text.empty())
            stream.Write(text.data(), text.size());
        return stream;
    }

    Core::File& NetworkFile::ReadString(Core::File& stream, Core::String& text)
    {
        uint32_t length = 0;
        if (!stream.ReadValue(length) || length == 0)
            return stream;
        // Compared before the buffer is made, so a ten-byte message that claims 4,000,000,000
        // bytes fails here instead of allocating them.
        if (length > stream.GetRemaining())
        {
            stream.SetReadError();
            return stream;
        }
        Core::String read(length, '\0');
        if (stream.Read(read.data(), length))
            text = read;
        return stream;
    }

    void NetworkFile::WriteObject(Core::Object* object)
    {
        MarrowNet* network = MarrowNet::GetActive();
        NetworkWorld* world = network != nullptr ? network->GetWorld() : nullptr;
        // A null object, a missing world and an object that is no game object all end as null
        // here, and are written as the single byte 0.
        GameObject* gameObject = world != nullptr && object != nullptr ? world->AsGameObject(object) : nullptr;
        if (gameObject == nullptr)
        {
            WriteValue(uint8_t{0});
            return;
        }
        WriteValue(uint8_t{1});
        WriteString(*this, world->GetClassName(gameObject));
        world->WriteRecord(gameObject, *this);
    }

    // Only a class that a network prototype has is made, as a copy of that
    // prototype; any other name ends the reading.
    Core::Object* NetworkFile::ReadObject()
    {
        uint8_t present = 0;
        if (!ReadValue(present) || present == 0)
            return nullptr;
        Core::String className;
        ReadString(*this, className);
        MarrowNet* network = MarrowNet::GetActive();
        NetworkWorld* world = network != nullptr ? network->GetWorld() : nullptr;
        GameObject* prototype = world != nullptr ? network->FindPrototypeOfClass(className) : nullptr;
        if (HasReadError() || prototype == nullptr)
        {
            // The record carries no length of its own here, so it cannot be skipped; the error
            // tells the caller that the stream's position is no longer usable.
            SetReadError();
            return nullptr;
        }
        GameObject* copy = world->CloneObject(prototype);
        if (copy == nullptr)
            return nullptr;
        if (!world->ReadRecord(copy, *this))
        {
            // Refused, and held by nobody: it goes now.
            world->Retain(copy);
            world->Release(copy);
            return nullptr;
        }
        return world->AsObject(copy);
    }
}
