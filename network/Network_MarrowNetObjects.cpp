#include "Network_MarrowNet.h"

#include <algorithm>

// Networked objects: the server announces, removes and syncs them; clients
// make their copies from the prototypes they registered under the objects'
// network names.

namespace Marrowgate
{
    bool MarrowNet::AddBaseNetObject(GameObject* object, const Core::String& networkName)
    {
        if (object == nullptr || world == nullptr || FindNetworkPrototype(networkName) != nullptr)
            return false;
        world->Retain(object);
        world->SetNetworkName(object, networkName);
        prototypes.push_back(object);
        prototypeNames.push_back(networkName);
        return true;
    }

    GameObject* MarrowNet::FindNetworkPrototype(const Core::String& networkName) const
    {
        for (size_t i = 0; i < prototypes.size(); ++i)
        {
            if (prototypeNames[i] == networkName)
                return prototypes[i];
        }
        return nullptr;
    }

    GameObject* MarrowNet::FindPrototypeOfClass(const Core::String& className) const
    {
        for (GameObject* prototype : prototypes)
        {
            if (world->GetClassName(prototype) == className)
                return prototype;
        }
        return nullptr;
    }

    void MarrowNet::ClearNetworkPrototypes()
    {
        for (GameObject* prototype : prototypes)
            world->Release(prototype);
        prototypes.clear();
        prototypeNames.clear();
    }

    // An identity is its session's: an object the layer lets go of keeps
    // none, so that it is a local object again wherever it goes on (another
    // session may give its identity to another object).
    void MarrowNet::ReleaseObjects()
    {
        if (world == nullptr)
            return;
        ClearNetworkPrototypes();
        for (GameObject* object : networkObjects)
        {
            world->SetNetworkOwner(object, nullptr);
            world->Release(object);
        }
        networkObjects.clear();
    }

    GameObject* MarrowNet::FindNetworkObject(uint32_t ownerId, uint32_t objectId) const
    {
        for (GameObject* object : networkObjects)
        {
            const NetObjectID* identity = world->GetNetworkOwner(object);
            if (identity != nullptr && identity->ownerId == ownerId && identity->objectId == objectId)
                return object;
        }
        return nullptr;
    }

    bool MarrowNet::AddNetworkObject(GameObject* object)
    {
        if (object == nullptr || world == nullptr || !IsNetworkGame())
            return false;
        if (std::find(networkObjects.begin(), networkObjects.end(), object) != networkObjects.end())
            return false;
        world->Retain(object);
        networkObjects.push_back(object);
        return true;
    }

    bool MarrowNet::HoldsNetworkObject(GameObject* object) const
    {
        return object != nullptr && IsNetworkGame() &&
               std::find(networkObjects.begin(), networkObjects.end(), object) != networkObjects.end();
    }

    bool MarrowNet::RemoveNetworkObject(GameObject* object)
    {
        if (!IsNetworkGame())
            return false;
        auto found = std::find(networkObjects.begin(), networkObjects.end(), object);
        if (found == networkObjects.end())
            return false;
        networkObjects.erase(found);
        world->Release(object);
        return true;
    }

    // Queues the object's removal from its layer and forgets it.
    void MarrowNet::DropNetworkObject(GameObject* object)
    {
        if (!world->IsDestroyed(object))
            world->QueueRemoval(object);
        RemoveNetworkObject(object);
    }

    void MarrowNet::RemoveAllNetworkObjects()
    {
        if (world == nullptr)
            return;
        for (GameObject* object : networkObjects)
        {
            if (!world->IsDestroyed(object))
                world->QueueRemoval(object);
            world->Release(object);
        }
        networkObjects.clear();
    }

    void MarrowNet::RemoveNetObjectsControlledBy(MarrowPlayer* player)
    {
        if (player == nullptr || world == nullptr)
            return;
        std::vector<GameObject*> owned;
        for (GameObject* object : networkObjects)
        {
            const NetObjectID* identity = world->GetNetworkOwner(object);
            if (identity != nullptr && identity->ownerId == player->id)
                owned.push_back(object);
        }
        for (GameObject* object : owned)
            world->RemoveThroughLayer(object);
    }

    void MarrowNet::WriteObjectEntry(NetworkFile& file, GameObject* object, uint32_t layerIndex)
    {
        file.WriteValue(layerIndex);
        NetworkFile::WriteString(file, world->GetNetworkName(object));
        world->WriteRecord(object, file);
    }

    bool MarrowNet::SendCreateObject(GameObject* object, uint32_t layerIndex, const NetObjectID* owner)
    {
        if (object == nullptr || world == nullptr || !IsActive() || !server || !hosting || !localPlayer)
            return false;
        if (std::find(networkObjects.begin(), networkObjects.end(), object) != networkObjects.end())
            return false;
        // The object's record is the game's code.
        CallScope scope(*this);
        const uint32_t ownerId = owner != nullptr ? owner->ownerId : localPlayer->id;
        world->SetNetworkOwner(object, new NetObjectID(ownerId, ++objectCounter, true));
        NetworkFile file;
        WriteObjectEntry(file, object, layerIndex);
        SendToGroup(WireCreateObject, file.GetData(), static_cast<uint32_t>(file.GetSize()), nullptr, true);
        world->Retain(object);
        networkObjects.push_back(object);
        return true;
    }

    // Only an object this server announced: an identity left from an
    // earlier session may now be another object's on the clients.
    bool MarrowNet::SendRemoveObject(GameObject* object)
    {
        if (world == nullptr || !server || !HoldsNetworkObject(object))
            return false;
        const NetObjectID* identity = world->GetNetworkOwner(object);
        if (identity == nullptr)
            return false;
        const uint32_t ids[2] = {identity->ownerId, identity->objectId};
        SendToGroup(WireRemoveObject, ids, sizeof(ids), nullptr, true);
        RemoveNetworkObject(object);
        return true;
    }

    void MarrowNet::SendFullState(MarrowPlayer* player)
    {
        if (player == nullptr || world == nullptr || networkObjects.empty())
            return;
        CallScope scope(*this);
        NetworkFile file;
        file.WriteValue(static_cast<uint32_t>(networkObjects.size()));
        // The records are the game's code, which may remove objects.
        for (GameObject* object : std::vector<GameObject*>(networkObjects))
            WriteObjectEntry(file, object, static_cast<uint32_t>(std::max(world->GetLayerIndex(object), 0)));
        SendToPlayer(WireFullState, file.GetData(), static_cast<uint32_t>(file.GetSize()), player, true);
    }

    // ------------------------------------------------------------- receiving

    // One entry of a create or full-state message. False when the entry
    // cannot be read or has no prototype: what follows cannot be found.
    bool MarrowNet::CreateCopy(NetworkFile& file)
    {
        uint32_t layerIndex = 0;
        Core::String networkName;
        if (!ReadObjectEntryHead(file, layerIndex, networkName))
            return false;
        GameObject* prototype = FindNetworkPrototype(networkName);
        if (prototype == nullptr)
            return false;
        GameObject* copy = world->CloneObject(prototype);
        if (copy == nullptr)
            return false;
        world->Retain(copy);
        world->ReadRecord(copy, file);
        const NetObjectID* identity = world->GetNetworkOwner(copy);
        // A copy needs a readable record and an identity not already in use.
        const bool usable = !file.HasReadError() && identity != nullptr &&
                            FindNetworkObject(identity->ownerId, identity->objectId) == nullptr;
        if (usable)
        {
            world->SetNetworkName(copy, networkName);
            if (world->AddToLayer(copy, layerIndex))
            {
                world->Retain(copy);
                networkObjects.push_back(copy);
            }
        }
        world->Release(copy);
        return usable;
    }

    void MarrowNet::OnCreateObject(const Network::NetworkEvent& event)
    {
        if (world == nullptr || !localPlayer->hasFullState)
            return;
        NetworkFile file(event.GetPayload(), event.GetPayloadLength());
        CreateCopy(file);
    }

    void MarrowNet::OnFullState(const Network::NetworkEvent& event)
    {
        if (world == nullptr)
            return;
        NetworkFile file(event.GetPayload(), event.GetPayloadLength());
        uint32_t count = 0;
        if (!file.ReadValue(count))
            return;
        // The old list is forgotten; its objects stay in their layers.
        for (GameObject* object : networkObjects)
            world->Release(object);
        networkObjects.clear();
        for (uint32_t i = 0; i < count && CreateCopy(file); ++i)
        {
        }
        localPlayer->hasFullState = true;
    }

    void MarrowNet::OnObjectSync(const Network::NetworkEvent& event)
    {
        if (world == nullptr || !localPlayer->hasFullState)
            return;
        NetworkFile file(event.GetPayload(), event.GetPayloadLength());
        uint32_t ownerId = 0;
        uint32_t objectId = 0;
        if (!ReadSyncHead(file, ownerId, objectId))
            return;
        if (GameObject* object = FindNetworkObject(ownerId, objectId))
            world->ReadSync(object, file);
    }

    // The server hears a removal only from the object's owner, and passes
    // it on to every client; a client hears it only from the server.
    void MarrowNet::OnRemoveObject(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        uint32_t ownerId = 0;
        uint32_t objectId = 0;
        if (world == nullptr || !ReadIdPair(event.GetPayload(), event.GetPayloadLength(), ownerId, objectId))
            return;
        GameObject* object = FindNetworkObject(ownerId, objectId);
        if (object == nullptr)
            return;
        if (server)
        {
            if (sender == nullptr || ownerId != sender->id)
                return;
            SendToGroup(WireRemoveObject, event.GetPayload(), 8, nullptr, true);
        }
        DropNetworkObject(object);
    }
}
