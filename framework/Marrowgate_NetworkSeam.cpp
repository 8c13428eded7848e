#include "Marrowgate_NetworkSeam.h"

#include "Network_MarrowNet.h"

namespace Marrowgate
{
    namespace NetworkSeam
    {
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
    }
}
