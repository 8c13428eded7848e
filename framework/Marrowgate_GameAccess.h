#pragma once

// What the game objects reach through the one game: its engines, its current
// level, its collision assets and its folder. Every function answers null, 0
// or empty when no game exists.

#include "Core_String.h"

#include <cstddef>
#include <cstdint>

namespace Core
{
    class Object;
}

namespace Collision2D
{
class CollisionEngine;
class CollisionActor;
}

namespace Physics2D
{
class PhysicsEngine;
}

namespace Marrowgate
{
    class Layer;
    class Level;

    namespace GameAccess
    {
        Collision2D::CollisionEngine* GetCollisionEngine();
        Physics2D::PhysicsEngine* GetPhysicsEngine();
        Level* GetCurrentLevel();
        // The executable's folder, without a trailing backslash.
        Core::String GetDirectory();
        std::size_t GetCollisionAssetsCount();
        Collision2D::CollisionActor* GetCollisionAsset(std::size_t index);
        // Whether a network game runs and this peer is not its server.
        bool IsNetworkClient();
        // Whether this peer was started as a network server.
        bool IsNetworkServer();
        // Game::KeepScriptCopy of the running game.
        void KeepScriptCopy(Core::Object* copy);
    }
}

namespace Marrowgate
{
    class GameObject;
    class Viewport;

    // The layer, level and viewport services the objects use.
    namespace GameAccess
    {
        // The layer's AddGameObject / RemoveGameObject; false when refused
        // or without a layer.
        bool AddToLayer(Layer* layer, GameObject* object);
        bool RemoveFromLayer(Layer* layer, GameObject* object);
        // Moves the object to the new name's list of the layer's name index.
        void RenameInLayer(Layer* layer, GameObject* object, const Core::String& oldName, const Core::String& newName);
        // The committed object of the layer with that id, or null.
        GameObject* FindInLayerById(Layer* layer, uint32_t id);

        // Calls accept for the objects of the current level carrying name,
        // layer by layer in index order and in each layer's indexing order,
        // and returns the first it accepts (null when none).
        GameObject* FindInCurrentLevelByName(const Core::String& name, bool (*accept)(GameObject*));
        // The first object with that id that accept takes, layer by layer,
        // in the given level or in the current one; null without a level.
        GameObject* FindInLevelById(Level* level, uint32_t id, bool (*accept)(GameObject*));
        GameObject* FindInCurrentLevelById(uint32_t id, bool (*accept)(GameObject*));

        // The current level's viewport of that index, or null.
        Viewport* GetViewport(uint32_t index);
        // The viewport's camera object (null without one) and its size.
        GameObject* GetViewportCamera(Viewport* viewport);
        int GetViewportWidth(Viewport* viewport);
        int GetViewportHeight(Viewport* viewport);
    }
}
