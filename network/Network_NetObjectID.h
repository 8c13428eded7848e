#pragma once

// The network identity a networked game object carries, and the empty
// network component an object can be given.

#include <cstdint>
#include <vector>

namespace Marrowgate
{
    class NetObjectID
    {
    public:
        NetObjectID(uint32_t ownerPlayerId, uint32_t objectIdValue, bool wasAssigned = false)
            : objectId(objectIdValue), ownerId(ownerPlayerId), assigned(wasAssigned)
        {
        }

        uint32_t objectId = 0;  // unique per server, from 1
        uint32_t ownerId = 0;   // the player who controls the object
        bool assigned = false;  // given by this peer as the server
    };

    class MarrowComponentManager
    {
    public:
        std::vector<void*> components;
    };
}
