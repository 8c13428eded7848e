#include "Marrowgate_Layer.h"

#include "Core_File.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_RecordIO.h"

#include <algorithm>
#include <unordered_set>

// The layer's saved record: name, transform, index, flags, the name index,
// the objects by id, both queues, the display settings and the collision
// properties. Objects are references of the object stream, so each object's
// own record follows its first reference; transient objects (shown on an
// owner's behalf, made again after a load) are left out of every list.
// Counts are checked against the bytes that remain; a damaged record sets
// the file's read error.

namespace Marrowgate
{
    namespace
    {
        bool IsSavedWithLayer(const Core::SmartPtr<GameObject>& object)
        {
            return !object->IsTransient();
        }

        // A uint32 count, then that many object references.
        template <class List>
        void WriteReferences(Core::File& file, const List& list)
        {
            file.WriteValue(static_cast<uint32_t>(std::count_if(list.begin(), list.end(), IsSavedWithLayer)));
            for (const Core::SmartPtr<GameObject>& object : list)
            {
                if (IsSavedWithLayer(object))
                    file.WriteObject(object.Get());
            }
        }

        // The smallest object reference: the present flag of a null one.
        constexpr uint32_t SmallestReference = 1;
    }

    bool Layer::ReadObjectList(Core::File& file, ObjectQueue& list)
    {
        uint32_t count = 0;
        if (!RecordIO::ReadCount(file, count, SmallestReference))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            Core::SmartPtr<GameObject> object;
            Core::ReadSmartPointer(file, object);
            if (!object)
            {
                file.SetReadError();
                return false;
            }
            list.push_back(object);
        }
        return true;
    }

    void Layer::Save(Core::File& file)
    {
        Core::WriteString(file, name);
        file.WriteValue(zOrder);
        file.WriteValue(scaleX);
        file.WriteValue(scaleY);
        file.WriteValue(rotation);
        file.WriteValue(index);
        RecordIO::WriteFlag(file, released);
        file.WriteValue(collisionId);

        file.WriteValue(static_cast<uint32_t>(objectsByName.size()));
        for (const auto& [objectName, list] : objectsByName)
        {
            Core::WriteString(file, objectName);
            WriteReferences(file, list);
        }
        const auto savedEntry = [](const auto& entry) { return IsSavedWithLayer(entry.second); };
        file.WriteValue(static_cast<uint32_t>(std::count_if(objectsById.begin(), objectsById.end(), savedEntry)));
        for (const auto& [id, object] : objectsById)
        {
            if (!IsSavedWithLayer(object))
                continue;
            file.WriteValue(id);
            file.WriteObject(object.Get());
        }
        WriteReferences(file, pendingAdditions);
        WriteReferences(file, pendingRemovals);

        RecordIO::WriteFlag(file, collisionDataVisible);
        RecordIO::WriteFlag(file, layerPartitionVisible);
        Math::WriteColor(file, collisionDataColor);
        Math::WriteColor(file, layerPartitionColor);
        file.WriteValue(gridOrigin.x);
        file.WriteValue(gridOrigin.y);
        file.WriteValue(gridWidth);
        file.WriteValue(gridHeight);
        file.WriteValue(gridCellSize);
    }

    void Layer::Load(Core::File& file)
    {
        Core::ReadString(file, name);
        uint8_t releasedByte = 0;
        if (!file.ReadValue(zOrder) || !file.ReadValue(scaleX) || !file.ReadValue(scaleY) ||
            !file.ReadValue(rotation) || !file.ReadValue(index) || !file.ReadValue(releasedByte) ||
            !file.ReadValue(collisionId))
        {
            file.SetReadError();
            return;
        }
        released = releasedByte != 0;
        UpdateTransform();

        uint32_t names = 0;
        if (!RecordIO::ReadCount(file, names, 8))
            return;
        for (uint32_t n = 0; n < names; ++n)
        {
            Core::String objectName;
            Core::ReadString(file, objectName);
            ObjectQueue list;
            if (file.HasReadError() || !ReadObjectList(file, list))
                return;
            NamedObjects& entry = objectsByName[objectName];
            entry.insert(entry.end(), list.begin(), list.end());
        }

        uint32_t objects = 0;
        if (!RecordIO::ReadCount(file, objects, 4 + SmallestReference))
            return;
        for (uint32_t i = 0; i < objects; ++i)
        {
            uint32_t id = 0;
            Core::SmartPtr<GameObject> object;
            if (!file.ReadValue(id))
            {
                file.SetReadError();
                return;
            }
            Core::ReadSmartPointer(file, object);
            if (!object)
            {
                file.SetReadError();
                return;
            }
            node->AddChild(object->GetNode());
            objectsById[id] = object;
        }
        const bool listsRead = ReadObjectList(file, pendingAdditions) && ReadObjectList(file, pendingRemovals);
        // The layer link of an object comes from the layer that holds it,
        // not from the reference in its own record.
        ForEachHeldObject([this](GameObject* object) { object->SetLayer(this); });
        if (!listsRead)
            return;

        uint8_t flags[2] = {0, 0};
        if (!file.ReadValue(flags[0]) || !file.ReadValue(flags[1]) ||
            !Math::ReadColor(file, collisionDataColor) || !Math::ReadColor(file, layerPartitionColor) ||
            !file.ReadValue(gridOrigin.x) || !file.ReadValue(gridOrigin.y) || !file.ReadValue(gridWidth) ||
            !file.ReadValue(gridHeight) || !file.ReadValue(gridCellSize))
        {
            file.SetReadError();
            return;
        }
        collisionDataVisible = flags[0] != 0;
        layerPartitionVisible = flags[1] != 0;
    }
}

namespace Marrowgate
{
    bool Layer::Validate() const
    {
        if (released)
            return false;
        // Committed objects: filed under their own id, held by this layer,
        // alive.
        auto isHere = [this](const GameObject* object) {
            return object != nullptr && object->GetLayer() == this && !object->IsReleased() && !object->IsDestroyed();
        };
        std::unordered_set<const GameObject*> joined;
        for (const auto& [id, object] : objectsById)
        {
            if (!isHere(object.Get()) || object->GetID() != id)
                return false;
            joined.insert(object.Get());
        }
        // Queued additions: new to the layer, once each, under an id of
        // their own.
        std::unordered_set<uint32_t> queuedIds;
        for (const ObjectPointer& object : pendingAdditions)
        {
            if (!isHere(object.Get()) || joined.count(object.Get()) != 0 || objectsById.count(object->GetID()) != 0 ||
                !queuedIds.insert(object->GetID()).second)
                return false;
        }
        std::unordered_set<const GameObject*> held = joined;
        for (const ObjectPointer& object : pendingAdditions)
            held.insert(object.Get());
        // Queued removals name objects of the layer, once each.
        std::unordered_set<const GameObject*> leaving;
        for (const ObjectPointer& object : pendingRemovals)
        {
            if (held.count(object.Get()) == 0 || !leaving.insert(object.Get()).second)
                return false;
        }
        // The name index files each object the layer keeps (not leaving)
        // once, under its own name: the lookups and the removal of an
        // object look under the name it has.
        std::unordered_set<const GameObject*> named;
        for (const auto& [objectName, list] : objectsByName)
        {
            for (const ObjectPointer& object : list)
            {
                if (held.count(object.Get()) == 0 || leaving.count(object.Get()) != 0 ||
                    object->GetName() != objectName || !named.insert(object.Get()).second)
                    return false;
            }
        }
        return named.size() == held.size() - leaving.size();
    }
}
