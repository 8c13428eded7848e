#pragma once

// The network identities the game objects hold, reached through the network
// layer's own types, and the game's objects and levels as the network layer
// sees them.

#include <cstdint>

namespace Marrowgate
{
    class NetObjectID;
    class MarrowComponentManager;
    class NetworkWorld;

    namespace NetworkSeam
    {
        // A new identity {owner player id, object id}, or null.
        NetObjectID* MakeOwner(uint32_t ownerPlayerId, uint32_t objectId);
        void DeleteOwner(NetObjectID* owner);
        uint32_t GetOwnerPlayerId(const NetObjectID* owner);
        uint32_t GetOwnerObjectId(const NetObjectID* owner);

        MarrowComponentManager* MakeComponent();
        void DeleteComponent(MarrowComponentManager* component);

        // The game's objects and levels for the network layer (null without it).
        NetworkWorld* GetGameWorld();
    }
}
