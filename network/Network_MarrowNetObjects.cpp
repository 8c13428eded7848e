#include "Network_HeldObjects.h"
#include "Network_MarrowNet.h"

#include <algorithm>
#include <cstdio>
#include <utility>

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

    // A prototype let go of may run its destructor (the game's code), which
    // may register prototypes, clear them again or give the layer another
    // world: the lists are taken out first and let go of through the world
    // that held them; a prototype registered meanwhile stays registered.
    void MarrowNet::ClearNetworkPrototypes()
    {
        if (prototypes.empty())
            return;
        const std::vector<GameObject*> released = std::exchange(prototypes, {});
        prototypeNames.clear();
        NetworkWorld& heldBy = *world;
        for (GameObject* prototype : released)
            heldBy.Release(prototype);
    }

    std::vector<GameObject*> MarrowNet::ListedObjects() const
    {
        std::vector<GameObject*> listed;
        listed.reserve(networkObjects.size());
        for (const HeldObject& held : networkObjects)
            listed.push_back(held.object);
        return listed;
    }

    bool MarrowNet::IsListedStill(GameObject* object, uint64_t changesAtStart) const
    {
        return objectChanges == changesAtStart || FindHeld(object) != networkObjects.end();
    }

    std::vector<MarrowNet::HeldObject>::iterator MarrowNet::FindHeld(GameObject* object)
    {
        return std::find_if(networkObjects.begin(), networkObjects.end(),
                            [object](const HeldObject& held) { return held.object == object; });
    }

    std::vector<MarrowNet::HeldObject>::const_iterator MarrowNet::FindHeld(GameObject* object) const
    {
        return std::find_if(networkObjects.begin(), networkObjects.end(),
                            [object](const HeldObject& held) { return held.object == object; });
    }

    void MarrowNet::Forget(std::vector<HeldObject>::iterator held)
    {
        GameObject* object = held->object;
        copyRecordBytes -= held->recordBytes;
        copyBoundReported = false;
        networkObjects.erase(held);
        NoteObjectsChanged();
        world->Release(object);
    }

    // The layer lets go of everything it holds (its world changes, it stops,
    // it ends): what the destructors run by one round register or announce
    // again is let go of by the next.
    void MarrowNet::ReleaseObjects()
    {
        while (world != nullptr && (!prototypes.empty() || !networkObjects.empty()))
        {
            ClearNetworkPrototypes();
            LetGoOfNetworkObjects();
        }
    }

    // An identity is its session's: an object the layer lets go of keeps
    // none, so that it is a local object again wherever it goes on (another
    // session may give its identity to another object). The list is taken
    // out first: a release may run an object's destructor.
    void MarrowNet::LetGoOfNetworkObjects()
    {
        if (networkObjects.empty())
            return;
        const std::vector<HeldObject> held = std::exchange(networkObjects, {});
        NoteObjectsChanged();
        copyRecordBytes = 0;
        copyBoundReported = false;
        NetworkWorld& heldBy = *world;
        for (const HeldObject& entry : held)
        {
            heldBy.SetNetworkOwner(entry.object, nullptr);
            heldBy.Release(entry.object);
        }
    }

    GameObject* MarrowNet::FindNetworkObject(uint32_t ownerId, uint32_t objectId) const
    {
        for (const HeldObject& held : networkObjects)
        {
            const NetObjectID* identity = world->GetNetworkOwner(held.object);
            if (identity != nullptr && identity->ownerId == ownerId && identity->objectId == objectId)
                return held.object;
        }
        return nullptr;
    }

    bool MarrowNet::AddNetworkObject(GameObject* object)
    {
        if (object == nullptr || world == nullptr || !IsNetworkGame())
            return false;
        if (FindHeld(object) != networkObjects.end() || networkObjects.size() >= MaxNetworkObjects)
            return false;
        world->Retain(object);
        networkObjects.push_back({object, 0});
        NoteObjectsChanged();
        return true;
    }

    bool MarrowNet::HoldsNetworkObject(GameObject* object) const
    {
        return object != nullptr && IsNetworkGame() && FindHeld(object) != networkObjects.end();
    }

    bool MarrowNet::RemoveNetworkObject(GameObject* object)
    {
        if (!IsNetworkGame())
            return false;
        auto found = FindHeld(object);
        if (found == networkObjects.end())
            return false;
        Forget(found);
        return true;
    }

    // Queues the object's removal from its layer and forgets it.
    void MarrowNet::DropNetworkObject(GameObject* object)
    {
        if (!world->IsDestroyed(object))
            world->QueueRemoval(object);
        RemoveNetworkObject(object);
    }

    // The list is taken out first: a release may run an object's destructor
    // (the game's code), and what that announces or adds stays listed.
    void MarrowNet::RemoveAllNetworkObjects()
    {
        if (world == nullptr)
            return;
        const std::vector<HeldObject> held = std::exchange(networkObjects, {});
        NoteObjectsChanged();
        copyRecordBytes = 0;
        copyBoundReported = false;
        NetworkWorld& heldBy = *world;
        for (const HeldObject& entry : held)
        {
            if (!heldBy.IsDestroyed(entry.object))
                heldBy.QueueRemoval(entry.object);
            heldBy.Release(entry.object);
        }
    }

    void MarrowNet::ForgetLevel()
    {
        if (world == nullptr)
            return;
        ClearNetworkPrototypes();
        RemoveAllNetworkObjects();
        // The messages members wait for are of the level that ended; each
        // asks for the new level's full state. A member drops what it had
        // of a long message: the rest, sent before the host's switch, is of
        // the level that ended.
        outboxes.clear();
        lastFullState = WrittenState();
        if (server)
            ++levelNumber;
        else
            assembly.Clear();
    }

    void MarrowNet::RemoveNetObjectsControlledBy(MarrowPlayer* player)
    {
        if (player == nullptr || world == nullptr)
            return;
        std::vector<GameObject*> listed;
        for (const HeldObject& held : networkObjects)
        {
            const NetObjectID* identity = world->GetNetworkOwner(held.object);
            if (identity != nullptr && identity->ownerId == player->id)
                listed.push_back(held.object);
        }
        // A removal through the layer may run the game's code, which may
        // remove or let go of others of the list: each is held through its
        // removal, and one the layer no longer holds as networked is passed.
        const HeldObjects owned(*world, std::move(listed));
        const uint64_t changesAtStart = objectChanges;
        for (GameObject* object : owned.objects)
        {
            if (world != &owned.world)
                return;
            if (IsListedStill(object, changesAtStart))
                world->RemoveThroughLayer(object);
        }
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
        if (FindHeld(object) != networkObjects.end() || networkObjects.size() >= MaxNetworkObjects)
            return false;
        // The object's record is the game's code.
        CallScope scope(*this);
        const uint32_t ownerId = owner != nullptr ? owner->ownerId : localPlayer->id;
        world->SetNetworkOwner(object, new NetObjectID(ownerId, ++objectCounter, true));
        NetworkFile file;
        WriteObjectEntry(file, object, layerIndex);
        // A copy counts its entry against the records a client holds.
        if (file.GetSize() > MaxCopyRecordBytes)
        {
            std::fprintf(stderr,
                         "Network: an object's entry of %zu bytes is refused: no member holds one longer than %zu\n",
                         file.GetSize(), MaxCopyRecordBytes);
            world->SetNetworkOwner(object, nullptr);
            return false;
        }
        SendObjectMessageToAll(WireCreateObject, file.GetData(), file.GetSize());
        world->Retain(object);
        networkObjects.push_back({object, 0});
        NoteObjectsChanged();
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
        SendObjectMessageToAll(WireRemoveObject, ids, sizeof(ids));
        RemoveNetworkObject(object);
        return true;
    }

    void MarrowNet::SayLongSync(GameObject* object, size_t length)
    {
        auto held = FindHeld(object);
        if (held == networkObjects.end() || held->longSyncSaid)
            return;
        held->longSyncSaid = true;
        std::fprintf(stderr,
                     "Network: an object's sync of %zu bytes is not sent: none longer than %zu goes to a member\n",
                     length, MaxFramePayload);
    }

    bool MarrowNet::RequestFullState()
    {
        if (!IsActive() || server || !joined || !localPlayer)
            return false;
        localPlayer->hasFullState = false;
        const uint32_t playerId = localPlayer->id;
        return SendToPlayer(WireFullStateRequest, &playerId, sizeof(playerId), nullptr, true);
    }

    // ------------------------------------------------------------- receiving

    void MarrowNet::ReportCopyBoundFull()
    {
        if (copyBoundReported)
            return;
        copyBoundReported = true;
        std::fprintf(stderr,
                     "Network: the host's objects are refused: this game holds %zu copies with %zu bytes of records, "
                     "as many as it takes, until one leaves\n",
                     networkObjects.size(), copyRecordBytes);
    }

    // A copy needs a prototype of its network name, a record read whole and
    // taken (the game refuses one whose script cannot be loaded), an
    // identity not already in use, and room within the client's bounds.
    MarrowNet::EntryRead MarrowNet::CreateCopy(NetworkFile& file)
    {
        const uint64_t before = file.GetRemaining();
        uint32_t layerIndex = 0;
        Core::String networkName;
        if (!ReadObjectEntryHead(file, layerIndex, networkName))
            return EntryRead::Unreadable;
        GameObject* prototype = FindNetworkPrototype(networkName);
        if (prototype == nullptr)
            return EntryRead::Unreadable;
        if (networkObjects.size() >= MaxNetworkObjects)
        {
            ReportCopyBoundFull();
            return EntryRead::Full;
        }
        GameObject* copy = world->CloneObject(prototype);
        if (copy == nullptr)
            return EntryRead::Unreadable;
        world->Retain(copy);
        const bool taken = world->ReadRecord(copy, file);
        const size_t recordBytes = static_cast<size_t>(before - file.GetRemaining());
        const NetObjectID* identity = world->GetNetworkOwner(copy);
        EntryRead read = EntryRead::Refused;
        if (file.HasReadError())
            read = EntryRead::Unreadable;
        else if (identity != nullptr && taken && FindNetworkObject(identity->ownerId, identity->objectId) == nullptr)
        {
            if (recordBytes > MaxCopyRecordBytes - copyRecordBytes)
                ReportCopyBoundFull();
            else
            {
                world->SetNetworkName(copy, networkName);
                if (world->AddToLayer(copy, layerIndex))
                {
                    world->Retain(copy);
                    networkObjects.push_back({copy, recordBytes});
                    copyRecordBytes += recordBytes;
                    read = EntryRead::Made;
                }
            }
        }
        world->Release(copy);
        return read;
    }

    void MarrowNet::OnCreateObject(const void* payload, size_t length)
    {
        if (world == nullptr || !localPlayer->hasFullState)
            return;
        NetworkFile file(payload, length);
        CreateCopy(file);
    }

    // A full state replaces what the last one (and the creations since)
    // made: the old copies leave their layers.
    void MarrowNet::OnFullState(const void* payload, size_t length)
    {
        if (world == nullptr)
            return;
        NetworkFile file(payload, length);
        uint32_t count = 0;
        if (!file.ReadValue(count))
            return;
        RemoveAllNetworkObjects();
        EntryRead read = EntryRead::Made;
        for (uint32_t i = 0; i < count && (read == EntryRead::Made || read == EntryRead::Refused); ++i)
            read = CreateCopy(file);
        localPlayer->hasFullState = true;
    }

    // A part is read only from the host's connection, where the parts of
    // a message follow each other in order.
    void MarrowNet::OnMessagePart(const Network::NetworkEvent& event)
    {
        if (event.key != ClientTcpKey ||
            assembly.Take(event.GetPayload(), event.GetPayloadLength()) != MessageAssembly::Step::Whole)
            return;
        int32_t kind = 0;
        const std::vector<uint8_t> message = assembly.TakeMessage(kind);
        if (kind == WireFullState)
            OnFullState(message.data(), message.size());
        else
            OnCreateObject(message.data(), message.size());
    }

    void MarrowNet::OnFullStateRefused(const Network::NetworkEvent& event)
    {
        if (event.key != ClientTcpKey || !joined)
            return;
        std::fprintf(stderr,
                     "Network: the host cannot send this game its objects (their full state is longer than the %zu "
                     "bytes a game takes): the game leaves the session\n",
                     MaxLongMessageBytes);
        RemovePlayer(localPlayer.Get());
    }

    void MarrowNet::OnLetGo(const Network::NetworkEvent& event)
    {
        LetGoMessage message;
        if (event.key != ClientTcpKey || !joined || !ReadLetGo(event.GetPayload(), event.GetPayloadLength(), message))
            return;
        if (message.reason == LetGoReason::Unread)
            std::fprintf(stderr,
                         "Network: the host let this game go: %llu bytes of its messages waited unread, past what a "
                         "member may leave waiting\n",
                         static_cast<unsigned long long>(message.heldBytes));
        else
            std::fprintf(stderr,
                         "Network: the host let this game go: it held %llu bytes for it, the most of its members, past "
                         "what it holds for them all\n",
                         static_cast<unsigned long long>(message.heldBytes));
        RemovePlayer(localPlayer.Get());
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
        GameObject* object = FindNetworkObject(ownerId, objectId);
        if (object == nullptr)
            return;
        auto held = FindHeld(object);
        // A copy counts its longest record against the copies' bound.
        const size_t recordBytes = static_cast<size_t>(file.GetRemaining());
        if (recordBytes > held->recordBytes)
        {
            if (recordBytes - held->recordBytes > MaxCopyRecordBytes - copyRecordBytes)
                return;
            copyRecordBytes += recordBytes - held->recordBytes;
            held->recordBytes = recordBytes;
        }
        // A copy whose record the game refuses (it told why) is the host's
        // no more.
        if (!world->ReadSync(object, file))
            DropNetworkObject(object);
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
            SendObjectMessageToAll(WireRemoveObject, event.GetPayload(), 8);
        }
        DropNetworkObject(object);
    }
}
