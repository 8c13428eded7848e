#pragma once

// The collision actor of each collision object across a saved game. A
// collision object's record carries no actor: a sprite names its own by its
// collision actor index, and any other object would come back without one.
// The record's spare point, which nothing else reads, carries it instead.
// Its x is the actor's position in the game's collision assets plus one;
// -1 says the object has none, whatever its sprite's index names; 0 leaves
// the actor to the sprite's index, as every record written before did.

#include <vector>

namespace Collision2D
{
class CollisionActor;
class CollisionEngine;
class DynamicObject;
}

namespace Marrowgate
{
    class Level;

    namespace CollisionActorLinks
    {
        using Assets = std::vector<Collision2D::CollisionActor*>;

        // Before the engine is written: names each object's actor in its
        // record, unless the level's sprite that owns it names it.
        void NameInRecords(Collision2D::CollisionEngine& engine, const Assets& assets, Level* level);

        // After the engine is read: gives each object the actor its record
        // names, at the animation and frame the record holds.
        void LinkFromRecords(Collision2D::CollisionEngine& engine, const Assets& assets);

        // Whether the sprite's index is to link the actor of an object
        // read: its record named neither an actor nor none.
        bool IsLeftToIndex(const Collision2D::DynamicObject& object);
    }
}
