#include "Marrowgate_GameObject.h"
#include "Marrowgate_NetworkSeam.h"
#include "Marrowgate_RecordIO.h"

#include "Core_File.h"

namespace Marrowgate
{
    void GameObject::Save(Core::File& file)
    {
        Math::WriteVector2D(file, position);
        Math::WriteVector2D(file, center);
        file.WriteValue(rotationAngle);
        file.WriteValue(static_cast<uint32_t>(mounts.size()));
        for (GameObject* child : mounts)
            file.WriteObject(child);
        file.WriteObject(mountSupport);
        file.WriteObject(RecordIO::AsObject(layer));
        Core::WriteString(file, name);
        file.WriteValue(scaleX);
        file.WriteValue(scaleY);
        file.WriteValue(opacity);
        Math::WriteColor(file, modulationColor);
        RecordIO::WriteFlag(file, GetVisible());
        file.WriteValue(lifeTime);
        file.WriteValue(age);
        file.WriteValue(zOrder);
        file.WriteValue(id);
        file.WriteValue(GetSavedCollisionId());
        file.WriteValue(physicsId);
        file.WriteValue(destroyed);
        file.WriteValue(destroyRequested);
        file.WriteValue(transformEnabled);
        file.WriteValue(released);
        file.WriteValue(hasScript);
        Core::WriteString(file, scriptName);
        file.WriteValue(scriptCloned);
        file.WriteValue(scriptStarted);
        if (hasScript != 0 && scriptStarted != 0 && IsScriptRunning() && !managedRecordsOpen)
        {
            // Managed objects that lead back here (two that manage each
            // other) meet this object again and write no managed records of
            // it a second time.
            managedRecordsOpen = 1;
            RecordIO::WriteManagedRecords(file, managedObjects, managedShape, scriptName, GetClassName());
            managedRecordsOpen = 0;
            // The hook may change what the writer still walks (this very
            // object's place in its layer's lists): it runs once the whole
            // write has ended.
            file.AtWriteEnd(this, [this] { CallScriptHook("Save"); });
        }
        else if (hasScript != 0 && scriptStarted != 0 && !scriptName.empty() && !IsScriptRunning())
        {
            RecordIO::WriteNoManagedRecords(file, managedObjects, managedShape);
        }
    }

    uint32_t GameObject::GetSavedCollisionId() const
    {
        // An id that names no collision object of this one (kept past a
        // level switch) is not written: loaded, it would claim another's.
        const bool ownsCollision = GetCollisionObject() != nullptr || GetTileMapCollisionObject() != nullptr;
        return ownsCollision ? collisionId : 0;
    }

    void GameObject::ReadMountLinks(Core::File& file)
    {
        // Links are plain pointers: they are made with Mount when the whole
        // read has finished, and only between objects that outlive the read,
        // so that no link points at a freed object. The support side comes
        // with each mounted object's entry here; the
        // support and layer references are read and checked but the links
        // come from the mounting object and from the layer that holds this
        // one. A mount is two-sided: a mounted object that outlives the
        // read without its support has lost a part as much as a support
        // that outlives it without a mount.
        UnlinkMounts();
        uint32_t mountCount = 0;
        if (!RecordIO::ReadCount(file, mountCount))
            return;
        for (uint32_t i = 0; i < mountCount && !file.HasReadError(); ++i)
        {
            GameObject* child = nullptr;
            Core::ReadObjectPointer(file, child);
            if (child != nullptr)
                file.AtReadEnd(this, child, [this, child] { Mount(child); }, Core::File::LinkSides::Two);
        }
        GameObject* support = nullptr;
        Core::ReadObjectPointer(file, support);
        RecordIO::ReadLayer(file);
    }

    void GameObject::Load(Core::File& file)
    {
        Math::ReadVector2D(file, position);
        Math::ReadVector2D(file, center);
        file.ReadValue(rotationAngle);
        ReadMountLinks(file);
        Core::ReadString(file, name);
        file.ReadValue(scaleX);
        file.ReadValue(scaleY);
        file.ReadValue(opacity);
        Math::ReadColor(file, modulationColor);
        uint8_t visible = GetVisible() ? 1 : 0;
        file.ReadValue(visible);
        file.ReadValue(lifeTime);
        file.ReadValue(age);
        file.ReadValue(zOrder);
        file.ReadValue(id);
        file.ReadValue(collisionId);
        file.ReadValue(physicsId);
        file.ReadValue(destroyed);
        file.ReadValue(destroyRequested);
        file.ReadValue(transformEnabled);
        file.ReadValue(released);
        file.ReadValue(hasScript);
        Core::ReadString(file, scriptName);
        file.ReadValue(scriptCloned);
        file.ReadValue(scriptStarted);
        cachedScript = nullptr;
        SetVisible(visible != 0);
        ClaimCollisionObject();
        if (hasScript != 0 && !scriptName.empty() && scriptStarted != 0 && !file.HasReadError())
        {
            StartScript(false);
            if (IsScriptRunning() && !managedRecordsOpen)
            {
                managedRecordsOpen = 1;
                const std::vector<Core::SmartPtr<GameObject>> managed = managedObjects;
                for (const Core::SmartPtr<GameObject>& object : managed)
                {
                    if (object)
                        object->Load(file);
                }
                CallScriptHook("Load");
                managedRecordsOpen = 0;
            }
        }
    }

    void GameObject::NetworkSave(Core::File& stream)
    {
        Core::WriteString(stream, name);
        Math::WriteVector2D(stream, position);
        Math::WriteVector2D(stream, center);
        stream.WriteValue(rotationAngle);
        stream.WriteValue(scaleX);
        stream.WriteValue(scaleY);
        RecordIO::WriteFlag(stream, GetVisible());
        stream.WriteValue(lifeTime);
        stream.WriteValue(age);
        stream.WriteValue(zOrder);
        Math::WriteColor(stream, modulationColor);
        stream.WriteValue(uint32_t{0});
        stream.WriteValue(uint32_t{0});
        RecordIO::WriteFlag(stream, networkOwner != nullptr);
        if (networkOwner != nullptr)
        {
            stream.WriteValue(NetworkSeam::GetOwnerPlayerId(networkOwner));
            stream.WriteValue(NetworkSeam::GetOwnerObjectId(networkOwner));
        }
        stream.WriteValue(hasScript);
        Core::WriteString(stream, scriptName);
        stream.WriteValue(scriptCloned);
        stream.WriteValue(scriptStarted);
        if (hasScript != 0 && scriptStarted != 0)
            CallScriptHook("NetworkSave");
    }

    void GameObject::NetworkLoad(Core::File& stream)
    {
        Core::String loadedName = name;
        Core::ReadString(stream, loadedName);
        SetName(loadedName);
        Math::ReadVector2D(stream, position);
        networkTargetPosition = position;
        Math::ReadVector2D(stream, center);
        stream.ReadValue(rotationAngle);
        networkTargetAngle = rotationAngle;
        firstSyncPending = 1;

        stream.ReadValue(scaleX);
        stream.ReadValue(scaleY);
        uint8_t visible = GetVisible() ? 1 : 0;
        stream.ReadValue(visible);
        SetVisible(visible != 0);
        stream.ReadValue(lifeTime);
        stream.ReadValue(age);
        stream.ReadValue(zOrder);
        Math::ReadColor(stream, modulationColor);
        uint32_t reserved = 0;
        stream.ReadValue(reserved);
        stream.ReadValue(reserved);

        // A network copy has no local body.
        RemovePhysicalProperties();

        uint8_t hasOwner = 0;
        stream.ReadValue(hasOwner);
        if (hasOwner == 1)
        {
            uint32_t ownerPlayerId = 0;
            uint32_t ownerObjectId = 0;
            if (stream.ReadValue(ownerPlayerId) && stream.ReadValue(ownerObjectId))
                SetNetworkOwner(NetworkSeam::MakeOwner(ownerPlayerId, ownerObjectId));
        }

        cachedScript = nullptr;
        stream.ReadValue(hasScript);
        Core::ReadString(stream, scriptName);
        stream.ReadValue(scriptCloned);
        stream.ReadValue(scriptStarted);
        // The script's name is the peer's word: one that cannot be loaded
        // refuses this object, and the game plays on.
        peerScriptRefused = 0;
        if (hasScript != 0 && scriptStarted != 0 && !stream.HasReadError())
        {
            if (!StartPeerScript(false))
            {
                peerScriptRefused = 1;
                return;
            }
            CallScriptHook("NetworkLoad");
        }
    }

    void GameObject::NetworkSyncSend(Core::File& stream)
    {
        Core::WriteString(stream, name);
        Math::WriteVector2D(stream, position);
        Math::WriteVector2D(stream, center);
        stream.WriteValue(rotationAngle);
        stream.WriteValue(scaleX);
        stream.WriteValue(scaleY);
        RecordIO::WriteFlag(stream, GetVisible());
        Math::WriteColor(stream, modulationColor);
        stream.WriteValue(hasScript);
        stream.WriteValue(scriptStarted);
        if (hasScript != 0 && scriptStarted != 0)
        {
            Core::WriteString(stream, scriptName);
            CallScriptHook("NetworkSyncSend");
        }
    }

    void GameObject::NetworkSyncReceive(Core::File& stream)
    {
        // A copy in a layer is renamed through it, so that its name index
        // files it under the name it has.
        Core::String syncedName = name;
        Core::ReadString(stream, syncedName);
        SetName(syncedName);
        Math::ReadVector2D(stream, networkTargetPosition);
        Math::ReadVector2D(stream, center);
        stream.ReadValue(networkTargetAngle);
        if (firstSyncPending != 0 && !stream.HasReadError())
        {
            position = networkTargetPosition;
            rotationAngle = networkTargetAngle;
            SetPosition(position);
            SetRotationAngle(rotationAngle);
            firstSyncPending = 0;
        }
        stream.ReadValue(scaleX);
        stream.ReadValue(scaleY);
        uint8_t visible = GetVisible() ? 1 : 0;
        stream.ReadValue(visible);
        SetVisible(visible != 0);
        Math::ReadColor(stream, modulationColor);
        stream.ReadValue(hasScript);
        uint8_t started = 0;
        stream.ReadValue(started);
        peerScriptRefused = 0;
        if (hasScript == 1 && started == 1)
        {
            Core::ReadString(stream, scriptName);
            if (scriptStarted == 0 && !stream.HasReadError() && !StartPeerScript(true))
            {
                peerScriptRefused = 1;
                return;
            }
            CallScriptHook("NetworkSyncReceive");
        }
    }
}
