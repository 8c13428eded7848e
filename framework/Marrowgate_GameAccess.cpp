/*
 * Forwards calls from the game objects to the one running game and to the layers, levels and
 * viewports under it, turning a null game, level, layer or viewport into null, 0, false or no
 * action. Nothing is cached: the engine and level getters ask for the game instance on each call.
 * The level-wide searches and GetViewport start from GetCurrentLevel and then go through that
 * level's layers or viewports. The layer and viewport helpers work on the pointer they are given
 * and do not look at the game.
 */
#include "Marrowgate_GameAccess.h"

#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

namespace Marrowgate
{
    namespace GameAccess
    {
        Collision2D::CollisionEngine* GetCollisionEngine()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetCollisionEngine() : nullptr;
        }

        Physics2D::PhysicsEngine* GetPhysicsEngine()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetPhysicsEngine() : nullptr;
        }

        Level* GetCurrentLevel()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetCurrentLevel() : nullptr;
        }

        void KeepScriptCopy(Core::Object* copy)
        {
            if (Game* game = Game::GetInstance())
                game->KeepScriptCopy(copy);
        }

        // The call is static, so unlike its neighbours this one needs no game instance.
        Core::String GetDirectory()
        {
            return Game::GetDirectory();
        }

        std::size_t GetCollisionAssetsCount()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetCollisionAssetList().size() : 0;
        }

        Collision2D::CollisionActor* GetCollisionAsset(std::size_t index)
        {
            Game* game = Game::GetInstance();
            // Valid indices end one below the count: with 3 assets, index 2 is the last entry, and
            // index 3 gives null instead of reading past the list.
            if (game == nullptr || index >= game->GetCollisionAssetList().size())
                return nullptr;
            return game->GetCollisionAssetList()[index];
        }

        bool IsNetworkClient()
        {
            Game* game = Game::GetInstance();
            return game != nullptr && game->IsNetworkGame() && !game->IsServer();
        }

        // Asks IsServer alone, not IsNetworkGame, so this is not the opposite of IsNetworkClient:
        // without a game both are false.
        bool IsNetworkServer()
        {
            Game* game = Game::GetInstance();
            return game != nullptr && game->IsServer();
        }

        bool AddToLayer(Layer* layer, GameObject* object)
        {
            return layer != nullptr && object != nullptr && layer->AddGameObject(object);
        }

        // False covers a null argument as well as a refusal by the layer; GameObject::Destroy sets
        // its request flag only on true.
        bool RemoveFromLayer(Layer* layer, GameObject* object)
        {
            return layer != nullptr && object != nullptr && layer->RemoveGameObject(object);
        }

        void RenameInLayer(Layer* layer, GameObject* object, const Core::String& oldName, const Core::String& newName)
        {
            if (layer != nullptr)
                layer->RenameGameObject(object, oldName, newName);
        }

        GameObject* FindInLayerById(Layer* layer, uint32_t id)
        {
            return layer != nullptr ? layer->FindGameObjectById(id) : nullptr;
        }

        GameObject* FindInCurrentLevelByName(const Core::String& name, bool (*accept)(GameObject*))
        {
            Level* level = GetCurrentLevel();
            if (level == nullptr)
                return nullptr;
            for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
            {
                Layer* layer = level->GetLayer(i);
                // A missing layer counts as one without a match, so the search goes on to the next
                // index.
                if (GameObject* found = layer != nullptr ? layer->FindGameObjectByName(name, accept) : nullptr)
                    return found;
            }
            return nullptr;
        }

        GameObject* FindInCurrentLevelById(uint32_t id, bool (*accept)(GameObject*))
        {
            return FindInLevelById(GetCurrentLevel(), id, accept);
        }

        GameObject* FindInLevelById(Level* level, uint32_t id, bool (*accept)(GameObject*))
        {
            if (level == nullptr)
                return nullptr;
            for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
            {
                Layer* layer = level->GetLayer(i);
                GameObject* object = layer != nullptr ? layer->FindGameObjectById(id) : nullptr;
                // A refused object does not end the search: if layer 0 holds id 7 and accept turns
                // it down, an object with id 7 in layer 1 is still offered. The predicate is
                // called without a check, so it must not be null.
                if (object != nullptr && accept(object))
                    return object;
            }
            return nullptr;
        }

        Viewport* GetViewport(uint32_t index)
        {
            Level* level = GetCurrentLevel();
            return level != nullptr ? level->GetViewport(index) : nullptr;
        }

        GameObject* GetViewportCamera(Viewport* viewport)
        {
            return viewport != nullptr ? viewport->GetCamera() : nullptr;
        }

        int GetViewportWidth(Viewport* viewport)
        {
            return viewport != nullptr ? viewport->GetWidth() : 0;
        }

        int GetViewportHeight(Viewport* viewport)
        {
            return viewport != nullptr ? viewport->GetHeight() : 0;
        }
    }
}
