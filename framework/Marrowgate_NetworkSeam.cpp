/*
 * Gives the network layer its view of the game. GameWorld implements the NetworkWorld interface by
 * passing each call on to a GameObject, or to the current Level and its Layers found through Game.
 * The free functions make, read and delete network identities and components here, where their
 * full types are known, so code with only the forward declarations can still hold them. The class
 * has no state of its own: GetGameWorld hands out one shared instance.
 */
#include "Marrowgate_NetworkSeam.h"

#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Network_MarrowNet.h"

namespace Marrowgate
{
    namespace NetworkSeam
    {
        // The caller owns the result and gives it back to DeleteOwner, which deletes it with the
        // full type in view.
        NetObjectID* MakeOwner(uint32_t ownerPlayerId, uint32_t objectId)
        {
            return new NetObjectID(ownerPlayerId, objectId);
        }

        void DeleteOwner(NetObjectID* owner)
        {
            delete owner;
        }

        // A null identity reads as 0, so from the result alone it cannot be told from an identity
        // whose player id is 0.
        uint32_t GetOwnerPlayerId(const NetObjectID* owner)
        {
            return owner != nullptr ? owner->ownerId : 0;
        }

        uint32_t GetOwnerObjectId(const NetObjectID* owner)
        {
            return owner != nullptr ? owner->objectId : 0;
        }

        // Paired with DeleteComponent in the same way as MakeOwner with DeleteOwner.
        MarrowComponentManager* MakeComponent()
        {
            return new MarrowComponentManager();
        }

        void DeleteComponent(MarrowComponentManager* component)
        {
            delete component;
        }

        namespace
        {
            // One record call with the object's network stream set to the file.
            void CallWithStream(GameObject* object, NetworkFile& file, void (GameObject::*record)(Core::File&))
            {
                // The object holds a bare pointer to the caller's file, set before the record call
                // so that the call can already find it.
                object->SetNetworkStream(&file);
                (object->*record)(file);
                // Cleared so that the object does not keep a pointer to a file that may be gone
                // after this call. It goes to null, not back to an earlier stream, so these calls
                // must not be nested on one object.
                object->SetNetworkStream(nullptr);
            }

            class GameWorld final : public NetworkWorld
            {
            public:
                // Each Retain needs its own Release: both go straight to the object's reference
                // count.
                void Retain(GameObject* object) override { object->AddReference(); }
                void Release(GameObject* object) override { object->ReleaseReference(); }
                Core::Object* AsObject(GameObject* object) override { return object; }
                // Gives null for an object of another class, and for null itself.
                GameObject* AsGameObject(Core::Object* object) override { return dynamic_cast<GameObject*>(object); }
                GameObject* CloneObject(GameObject* prototype) override { return prototype->Clone(); }
                Core::String GetClassName(GameObject* object) override { return object->GetClassName(); }
                Core::String GetNetworkName(GameObject* object) override { return object->GetNetworkName(); }
                void SetNetworkName(GameObject* object, const Core::String& name) override { object->SetNetworkName(name); }
                const NetObjectID* GetNetworkOwner(GameObject* object) override { return object->GetNetworkOwner(); }
                void SetNetworkOwner(GameObject* object, NetObjectID* owner) override { object->SetNetworkOwner(owner); }

                void WriteRecord(GameObject* object, NetworkFile& file) override
                {
                    CallWithStream(object, file, &GameObject::NetworkSave);
                }
                // The answer comes after NetworkLoad has run, and nothing here undoes the load: on
                // false the caller has an object that has already been through it.
                bool ReadRecord(GameObject* object, NetworkFile& file) override
                {
                    CallWithStream(object, file, &GameObject::NetworkLoad);
                    return !object->RefusesPeerScript();
                }
                void WriteSync(GameObject* object, NetworkFile& file) override
                {
                    CallWithStream(object, file, &GameObject::NetworkSyncSend);
                }
                // Same order as ReadRecord: first the receive, then the question whether the
                // object refuses.
                bool ReadSync(GameObject* object, NetworkFile& file) override
                {
                    CallWithStream(object, file, &GameObject::NetworkSyncReceive);
                    return !object->RefusesPeerScript();
                }

                bool IsDestroyed(GameObject* object) override { return object->IsDestroyed(); }
                // -1 stands for an object in no layer; 0 is left free for a real index.
                int32_t GetLayerIndex(GameObject* object) override
                {
                    return object->GetLayer() != nullptr ? static_cast<int32_t>(object->GetLayer()->GetIndex()) : -1;
                }
                bool AddToLayer(GameObject* object, uint32_t layerIndex) override
                {
                    // Each step gives null when the one before it did, so one test of the layer
                    // covers a missing game, level or layer.
                    Game* game = Game::GetInstance();
                    Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
                    Layer* layer = level != nullptr ? level->GetLayer(layerIndex) : nullptr;
                    if (layer == nullptr)
                        return false;
                    // True means that the object was handed to the layer's queue, not that it is
                    // already in the layer.
                    layer->QueueAddition(object);
                    return true;
                }
                void QueueRemoval(GameObject* object) override
                {
                    if (object->GetLayer() != nullptr)
                        object->GetLayer()->QueueRemoval(object);
                }
                bool RemoveThroughLayer(GameObject* object) override
                {
                    // False either when the object has no layer or when the layer's own removal
                    // says so.
                    return object->GetLayer() != nullptr && object->GetLayer()->RemoveGameObject(object);
                }
                Core::String GetLevelName() override
                {
                    Game* game = Game::GetInstance();
                    Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
                    // With no game or no current level the name is empty.
                    return level != nullptr ? level->GetName() : Core::String();
                }
                void GoToLevel(const Core::String& name) override
                {
                    if (Game* game = Game::GetInstance())
                        game->GoToLevelByName(name);
                }
            };
        }

        NetworkWorld* GetGameWorld()
        {
            // Built on the first call and kept until the program ends, so callers must not delete
            // the pointer.
            static GameWorld world;
            return &world;
        }
    }
}
