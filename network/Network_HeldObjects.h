#pragma once

// Networked objects held through their world for a walk whose calls run the
// game's code (a record, a sync, a removal through the layer). That code may
// remove networked objects, announce new ones or clear the layer's lists:
// each object of the copy stays alive through its call and is let go,
// through the world it was held by, once the walk is over. The walk itself
// skips what its list no longer holds and leaves what was added to the next
// walk.

#include "Network_World.h"

#include <utility>
#include <vector>

namespace Marrowgate
{
    class HeldObjects
    {
    public:
        HeldObjects(NetworkWorld& heldBy, std::vector<GameObject*> listed) : world(heldBy), objects(std::move(listed))
        {
            for (GameObject* object : objects)
                world.Retain(object);
        }

        // A release may run an object's destructor (the game's code); the
        // copy's own list is no one else's to change.
        ~HeldObjects()
        {
            for (GameObject* object : objects)
                world.Release(object);
        }

        HeldObjects(const HeldObjects&) = delete;
        HeldObjects& operator=(const HeldObjects&) = delete;

        NetworkWorld& world;
        const std::vector<GameObject*> objects;
    };
}
