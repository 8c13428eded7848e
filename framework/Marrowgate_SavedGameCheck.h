#pragma once

// The check a saved game passes once it has been read and before it replaces
// the running game. The file is outside input: a few changed bytes can make
// a record point at an object of another layer, at a body or collision
// object nobody has, or at an object the next frame frees. A loaded game is
// taken only when every reference it holds points at something it owns.
// The same check, made on the running game before a save is written, keeps a
// file its own load would refuse from taking the place of the last good one.

#include "Core_Object.h"
#include "Core_SmartPtr.h"

#include <cstdint>
#include <vector>

namespace Collision2D
{
class CollisionActor;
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

    // What a saved game holds: the parts a load read, or the parts of the
    // running game a save writes.
    struct LoadedGame
    {
        const Level* level = nullptr;
        const Collision2D::CollisionEngine* collision = nullptr;
        const Physics2D::PhysicsEngine* physics = nullptr;
        const Camera* listener = nullptr;
        uint32_t idCounter = 0;
        // What a save checks beside: the game's collision assets, by which
        // a collision object's record names its actor, and the copies made
        // by scripts that the game keeps until they are placed. A load has
        // neither.
        const std::vector<Collision2D::CollisionActor*>* assets = nullptr;
        const std::vector<Core::SmartPtr<Core::Object>>* scriptCopies = nullptr;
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
    // an object of the level, committed or queued, or to a copy a script
    // made that the game keeps until it is placed (scriptCopies, when
    // given). A save carries the level's objects only: the body of another
    // object (one of a level the program keeps beside the game's, or of
    // none) would come back owned by nobody while that object lives on
    // without it, so the game does not write such a save. A copy nothing
    // holds but the game ends with its level, as a load ends it: its body
    // is saved as one no object owns, as its collision object is.
    bool BodiesStayWithLevel(const Level& level, const Physics2D::PhysicsEngine& physics,
                             const std::vector<Core::SmartPtr<Core::Object>>* scriptCopies = nullptr);

    // Why a save of the running game is not to be written, or null: the
    // checks of ValidateLoadedGame, made on what the save writes (the objects
    // of the level without the transient ones, which a layer's record leaves
    // out, so that a link to one has no end in the file; the collision ids
    // the records hold), but for collision owners, which no file holds;
    // BodiesStayWithLevel; and every collision object's actor one of the
    // game's collision assets (when given), the only actors a record names.
    const char* FindSaveRefusal(const LoadedGame& game);
}
