#include "Marrowgate_NetworkSeam.h"

#if __has_include("Network_MarrowNet.h")
#include "Network_MarrowNet.h"
#define MARROW_HAS_NETWORK 1
#else
#define MARROW_HAS_NETWORK 0
#endif

namespace Marrowgate
{
    namespace NetworkSeam
    {
#if MARROW_HAS_NETWORK
        NetObjectID* MakeOwner(uint32_t ownerPlayerId, uint32_t objectId)
        {
            return new NetObjectID(ownerPlayerId, objectId);
        }

        NetObjectID* CopyOwner(const NetObjectID* owner)
        {
            return owner != nullptr ? new NetObjectID(*owner) : nullptr;
        }

        void DeleteOwner(NetObjectID* owner)
        {
            delete owner;
        }

        uint32_t GetOwnerPlayerId(const NetObjectID* owner)
        {
            return owner != nullptr ? owner->ownerId : 0;
        }

        uint32_t GetOwnerObjectId(const NetObjectID* owner)
        {
            return owner != nullptr ? owner->objectId : 0;
        }

        MarrowComponentManager* MakeComponent()
        {
            return new MarrowComponentManager();
        }

        void DeleteComponent(MarrowComponentManager* component)
        {
            delete component;
        }
#else
        // Without the network layer every object is local.
        NetObjectID* MakeOwner(uint32_t, uint32_t) { return nullptr; }
        NetObjectID* CopyOwner(const NetObjectID*) { return nullptr; }
        void DeleteOwner(NetObjectID*) {}
        uint32_t GetOwnerPlayerId(const NetObjectID*) { return 0; }
        uint32_t GetOwnerObjectId(const NetObjectID*) { return 0; }
        MarrowComponentManager* MakeComponent() { return nullptr; }
        void DeleteComponent(MarrowComponentManager*) {}
#endif
    }
}
