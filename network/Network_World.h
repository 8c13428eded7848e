#pragma once

// What the network layer needs of the game's objects and levels. The game
// framework provides it; the network layer holds objects only through it.

#include "Core_String.h"

#include <cstdint>

namespace Core
{
class Object;
}

namespace Marrowgate
{
    class GameObject;
    class NetObjectID;
    class NetworkFile;

    class NetworkWorld
    {
    public:
        virtual ~NetworkWorld() = default;

        virtual void Retain(GameObject* object) = 0;
        virtual void Release(GameObject* object) = 0;
        virtual Core::Object* AsObject(GameObject* object) = 0;
        virtual GameObject* AsGameObject(Core::Object* object) = 0;
        // A new copy of a prototype, held by nobody yet.
        virtual GameObject* CloneObject(GameObject* prototype) = 0;
        virtual Core::String GetClassName(GameObject* object) = 0;

        virtual Core::String GetNetworkName(GameObject* object) = 0;
        virtual void SetNetworkName(GameObject* object, const Core::String& name) = 0;
        virtual const NetObjectID* GetNetworkOwner(GameObject* object) = 0;
        // The object takes the identity (null makes it local).
        virtual void SetNetworkOwner(GameObject* object, NetObjectID* owner) = 0;

        // The four network records, with the object's network stream set
        // to the file for the call. A read is false when the game refuses
        // the object the record came for (its script cannot be loaded, say),
        // having said why on the error output; the record was read whole.
        virtual void WriteRecord(GameObject* object, NetworkFile& file) = 0;
        virtual bool ReadRecord(GameObject* object, NetworkFile& file) = 0;
        virtual void WriteSync(GameObject* object, NetworkFile& file) = 0;
        virtual bool ReadSync(GameObject* object, NetworkFile& file) = 0;

        virtual bool IsDestroyed(GameObject* object) = 0;
        // The index of the object's layer in its level, or -1.
        virtual int32_t GetLayerIndex(GameObject* object) = 0;
        // Queues the object into the current level's layer of that index,
        // without collision, physics or network registration.
        virtual bool AddToLayer(GameObject* object, uint32_t layerIndex) = 0;
        // Queues the object's removal from its layer.
        virtual void QueueRemoval(GameObject* object) = 0;
        // The layer's own removal (on the server it announces the removal).
        virtual bool RemoveThroughLayer(GameObject* object) = 0;

        // The current level's name, and a switch to the level of a name.
        virtual Core::String GetLevelName() = 0;
        virtual void GoToLevel(const Core::String& name) = 0;
    };
}
