#pragma once

// The collision actor of each collision object across a saved game. A
// collision object's record carries no actor: a sprite names its own by its
// collision actor index, and any other object would come back without one.
// The record's spare point, which nothing else reads, carries it instead:
// its x is the actor's position in the game's collision assets plus one,
// 0 when the record names none (every record written before, and those
// whose sprite names the actor already).

#include <vector>

namespace Collision2D
{
class CollisionActor;
class CollisionEngine;
}

namespace Marrowgate
{
    class Level;

    namespace CollisionActorLinks
    {
        using Assets = std::vector<Collision2D::CollisionActor*>;

        // Before the engine is written: names each object's actor in its
        // record, unless the sprite of the level that owns it names it.
        void NameInRecords(Collision2D::CollisionEngine& engine, const Assets& assets, Level* level);

        // After the engine is read: gives each object the actor its record
        // names, at the animation and frame the record holds.
        void LinkFromRecords(Collision2D::CollisionEngine& engine, const Assets& assets);
    }
}
