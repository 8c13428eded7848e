#pragma once

// The check a saved game passes once it has been read and before it replaces
// the running game. The file is outside input: a few changed bytes can make
// a record point at an object of another layer, at a body or collision
// object nobody has, or at an object the next frame frees. A loaded game is
// taken only when every reference it holds points at something it owns.

#include <cstdint>

namespace Collision2D
{
class CollisionEngine;
}

namespace Physics2D
{
class PhysicsEngine;
}

namespace Marrowgate
{
    class Camera;
    class Level;

    // What a saved game's read gave.
    struct LoadedGame
    {
        const Level* level = nullptr;
        const Collision2D::CollisionEngine* collision = nullptr;
        const Physics2D::PhysicsEngine* physics = nullptr;
        const Camera* listener = nullptr;
        uint32_t idCounter = 0;
    };

    // True when the level and both engines hold together (Level::Validate,
    // PhysicsEngine::Validate) and every object of the level, committed or
    // queued, has an id of its own below the id counter, mount links to
    // objects of the level only, and its own rigid body and collision
    // object of the loaded engines, or none; when every collision object's
    // owner is null or the object of the level it belongs to; and when the
    // sound listener is null or a camera of the level.
    bool ValidateLoadedGame(const LoadedGame& game);

    // True when every body of the engine that a game object owns belongs to
    // an object of the level, committed or queued. A save carries the
    // level's objects only: the body of an object outside it (one of a level
    // the program keeps beside the game's, or of none) would come back owned
    // by nobody, so the game does not write such a save.
    bool BodiesStayWithLevel(const Level& level, const Physics2D::PhysicsEngine& physics);
}
