/*
 * Lets network code run against plain structs in memory in place of real game objects. The world
 * makes and owns each object and hands it out as an opaque GameObject pointer, which its overrides
 * turn back into the struct. Removal only sets a flag and reference counts free nothing, so a test
 * can still inspect an object after the network code has dropped it. Records and syncs are written
 * and read as fields in a fixed order, which each pair of methods must share.
 */
#pragma once

// A small stand-in for the game's objects and levels: named objects with a
// position, records of name, position and identity, one layer list.

#include "Network_MarrowNet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NetTest
{
    struct FakeObject
    {
        // Counts Retain against Release so that tests can check the balance; reaching 0 does not
        // free the object.
        int references = 0;
        Core::String name;
        Core::String networkName;
        float x = 0.0f;
        float y = 0.0f;
        // Null until an identity is set or read from a record.
        std::unique_ptr<Marrowgate::NetObjectID> owner;
        bool destroyed = false;
        bool inLayer = false;
    };

    class FakeWorld : public Marrowgate::NetworkWorld
    {
    public:
        // The cast only undoes As: the pointer never refers to a real GameObject, so nothing may
        // dereference it as one, and a pointer from elsewhere must not be passed in.
        static FakeObject* Of(Marrowgate::GameObject* object) { return reinterpret_cast<FakeObject*>(object); }
        static Marrowgate::GameObject* As(FakeObject* object) { return reinterpret_cast<Marrowgate::GameObject*>(object); }

        // The returned pointer stays valid while the vector grows, because the vector moves the
        // unique_ptrs and not the objects they hold.
        FakeObject* Make(const char* name)
        {
            objects.push_back(std::make_unique<FakeObject>());
            objects.back()->name = name;
            return objects.back().get();
        }

        // Both flags are tested because removal sets destroyed and leaves inLayer as it was.
        std::vector<FakeObject*> InLayer() const
        {
            std::vector<FakeObject*> found;
            for (const auto& object : objects)
                if (object->inLayer && !object->destroyed)
                    found.push_back(object.get());
            return found;
        }

        void Retain(Marrowgate::GameObject* object) override { ++Of(object)->references; }
        void Release(Marrowgate::GameObject* object) override { --Of(object)->references; }
        Core::Object* AsObject(Marrowgate::GameObject*) override { return nullptr; }
        Marrowgate::GameObject* AsGameObject(Core::Object*) override { return nullptr; }
        // Only the name is carried over. The copy starts at 0, 0 with no network name or owner and
        // outside the layer, until a record or the caller fills it in.
        Marrowgate::GameObject* CloneObject(Marrowgate::GameObject* prototype) override
        {
            FakeObject* copy = Make(Of(prototype)->name.c_str());
            return As(copy);
        }
        Core::String GetClassName(Marrowgate::GameObject*) override { return "FakeObject"; }
        Core::String GetNetworkName(Marrowgate::GameObject* object) override { return Of(object)->networkName; }
        void SetNetworkName(Marrowgate::GameObject* object, const Core::String& name) override
        {
            Of(object)->networkName = name;
        }
        const Marrowgate::NetObjectID* GetNetworkOwner(Marrowgate::GameObject* object) override
        {
            return Of(object)->owner.get();
        }
        // Takes ownership of the pointer and frees the identity held before; null leaves the
        // object without one.
        void SetNetworkOwner(Marrowgate::GameObject* object, Marrowgate::NetObjectID* owner) override
        {
            Of(object)->owner.reset(owner);
        }
        // The object must have an owner by now, as both ids are read through it. The hook runs
        // before the first field is written, so a change it makes to the object, say to x, goes
        // into this very record.
        void WriteRecord(Marrowgate::GameObject* object, Marrowgate::NetworkFile& file) override
        {
            FakeObject* fake = Of(object);
            ++recordsWritten;
            if (onRecord)
                onRecord(fake);
            Marrowgate::NetworkFile::WriteString(file, fake->name);
            file.WriteValue(fake->x);
            file.WriteValue(fake->y);
            file.WriteValue(fake->owner->ownerId);
            file.WriteValue(fake->owner->objectId);
        }
        // Reads in the order WriteRecord writes: name, x, y, owner id, object id. The identity is
        // replaced only when both ids could be read; otherwise the object keeps the one it had.
        bool ReadRecord(Marrowgate::GameObject* object, Marrowgate::NetworkFile& file) override
        {
            FakeObject* fake = Of(object);
            uint32_t ownerId = 0;
            uint32_t objectId = 0;
            Marrowgate::NetworkFile::ReadString(file, fake->name);
            file.ReadValue(fake->x);
            file.ReadValue(fake->y);
            if (file.ReadValue(ownerId) && file.ReadValue(objectId))
                fake->owner = std::make_unique<Marrowgate::NetObjectID>(ownerId, objectId);
            return true;
        }
        void WriteSync(Marrowgate::GameObject* object, Marrowgate::NetworkFile& file) override
        {
            file.WriteValue(Of(object)->x);
            file.WriteValue(Of(object)->y);
        }
        // Both values go into locals first, so a sync that ends after x moves nothing: the object
        // keeps its old x as well as its old y.
        bool ReadSync(Marrowgate::GameObject* object, Marrowgate::NetworkFile& file) override
        {
            float x = 0.0f;
            float y = 0.0f;
            if (file.ReadValue(x) && file.ReadValue(y))
            {
                Of(object)->x = x;
                Of(object)->y = y;
            }
            return true;
        }
        bool IsDestroyed(Marrowgate::GameObject* object) override { return Of(object)->destroyed; }
        int32_t GetLayerIndex(Marrowgate::GameObject* object) override { return Of(object)->inLayer ? 1 : -1; }
        // Layer 1 is the only one there is, and GetLayerIndex reports that same number, or -1 for
        // an object outside it.
        bool AddToLayer(Marrowgate::GameObject* object, uint32_t layerIndex) override
        {
            if (layerIndex != 1)
                return false;
            Of(object)->inLayer = true;
            return true;
        }
        void QueueRemoval(Marrowgate::GameObject* object) override { Of(object)->destroyed = true; }
        // Has the same effect as QueueRemoval: the object is marked at once and stays in memory.
        bool RemoveThroughLayer(Marrowgate::GameObject* object) override
        {
            Of(object)->destroyed = true;
            return true;
        }
        Core::String GetLevelName() override { return levelName; }
        // Changes the name alone; the objects of the previous level stay in the list.
        void GoToLevel(const Core::String& name) override { levelName = name; }

        Core::String levelName = "level";
        // Records written so far, and what runs as each is (the game's code).
        size_t recordsWritten = 0;
        // May be left empty, as WriteRecord tests it before the call.
        std::function<void(FakeObject*)> onRecord;
        // Owns each object made, clones included. Nothing in the class erases from it, so pointers
        // handed out last as long as the world does.
        std::vector<std::unique_ptr<FakeObject>> objects;
    };
}
