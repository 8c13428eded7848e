#include "Marrowgate_SavedGameCheck.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        // The objects a level saves, sorted for lookups (a save checks the
        // running game twice, so the check costs little beside the write).
        class ObjectSet
        {
        public:
            void Assign(std::vector<const GameObject*> objects)
            {
                sorted = std::move(objects);
                std::sort(sorted.begin(), sorted.end(), std::less<>());
            }

            bool Holds(const GameObject* object) const
            {
                return std::binary_search(sorted.begin(), sorted.end(), object, std::less<>());
            }

        private:
            std::vector<const GameObject*> sorted;
        };

        // Every object the level's layers save with it, committed or queued
        // for addition (Layer::Validate has made each appear once). A
        // transient object is left out of the layer's record; a loaded game
        // has none.
        std::vector<const GameObject*> ObjectsOf(const Level& level)
        {
            Level::ObjectList held;
            level.GetHeldGameObjects(held);
            std::vector<const GameObject*> objects;
            for (const GameObject* object : held)
            {
                if (!object->IsTransient())
                    objects.push_back(object);
            }
            return objects;
        }

        template <class T>
        bool NoneTwice(std::vector<T>& values)
        {
            std::sort(values.begin(), values.end(), std::less<>());
            return std::adjacent_find(values.begin(), values.end()) == values.end();
        }

        bool MountsStayInLevel(const GameObject& object, const ObjectSet& level)
        {
            if (object.GetMountSupport() != nullptr && !level.Holds(object.GetMountSupport()))
                return false;
            for (const GameObject* child : object.GetMounts())
            {
                if (!level.Holds(child))
                    return false;
            }
            return true;
        }

        // The owner a collision object names is the object of the level
        // whose collision id names that collision object.
        bool OwnerHoldsIt(const Collision2D::MainCollisionObject& record, const Collision2D::CollisionEngine& collision,
                          const ObjectSet& level)
        {
            const GameObject* owner = record.GetOwner();
            return owner == nullptr ||
                   (level.Holds(owner) && collision.GetCollisionObject(owner->GetCollisionId()) == &record);
        }

        bool CollisionOwnersHold(const Collision2D::CollisionEngine& collision, const ObjectSet& level)
        {
            for (const auto& layer : collision.layers)
            {
                for (const Collision2D::DynamicObject* record : layer->dynamicObjects)
                {
                    if (record != nullptr && !OwnerHoldsIt(*record, collision, level))
                        return false;
                }
                for (const Collision2D::TileMap* record : layer->tileMaps)
                {
                    if (record != nullptr && !OwnerHoldsIt(*record, collision, level))
                        return false;
                }
            }
            return true;
        }

        bool ViewportsLookThroughItsCameras(const Level& level)
        {
            for (uint32_t v = 0; v < level.GetViewportsCount(); ++v)
            {
                const Viewport* viewport = level.GetViewport(v);
                const Camera* camera = viewport != nullptr ? viewport->GetCamera() : nullptr;
                if (camera != nullptr && !level.HoldsCamera(camera))
                    return false;
            }
            return true;
        }

        // The collision id an object's record holds: the one a load read, or
        // the one a save of the running object writes.
        using CollisionIdOf = uint32_t (*)(const GameObject& object);

        uint32_t ReadCollisionId(const GameObject& object)
        {
            return object.GetCollisionId();
        }

        uint32_t WrittenCollisionId(const GameObject& object)
        {
            return object.GetSavedCollisionId();
        }

        // Why the level's objects do not hold together: each has an id of
        // its own below the id counter, mount links within the level, and a
        // rigid body and collision object of its own in the engines, or
        // none. Null when they do.
        const char* FindBrokenObject(const LoadedGame& game, const std::vector<const GameObject*>& objects,
                                     CollisionIdOf collisionIdOf, const ObjectSet& level)
        {
            std::vector<uint32_t> ids;
            std::vector<uint32_t> bodies;
            std::vector<const Collision2D::MainCollisionObject*> records;
            ids.reserve(objects.size());
            for (const GameObject* object : objects)
            {
                if (!MountsStayInLevel(*object, level))
                    return "an object rides on or carries an object its level does not save";
                if (object->GetID() >= game.idCounter)
                    return "an object's id is not below the id counter";
                ids.push_back(object->GetID());
                if (const uint32_t body = object->GetPhysicsId(); body != 0)
                {
                    if (!game.physics->GetRigidBody(body))
                        return "an object's rigid body is not in the physics engine";
                    bodies.push_back(body);
                }
                if (const uint32_t collisionId = collisionIdOf(*object); collisionId != 0)
                {
                    const Collision2D::MainCollisionObject* record = game.collision->GetCollisionObject(collisionId);
                    if (record == nullptr)
                        return "an object's collision object is not in the collision engine";
                    records.push_back(record);
                }
            }
            if (!NoneTwice(ids))
                return "two objects have one id";
            if (!NoneTwice(bodies))
                return "two objects have one rigid body";
            if (!NoneTwice(records))
                return "two objects have one collision object";
            return nullptr;
        }

        // Why the game's parts do not hold together, collision owners aside,
        // or null; level receives the objects the level saves.
        const char* FindBrokenPart(const LoadedGame& game, CollisionIdOf collisionIdOf, ObjectSet& level)
        {
            if (!ViewportsLookThroughItsCameras(*game.level))
                return "a viewport looks through a camera its level does not save";
            if (!game.level->Validate())
                return "the level's layers or viewports do not hold together";
            if (!game.physics->Validate())
                return "the physics engine does not hold together (a joint holds a body the engine does not)";
            std::vector<const GameObject*> objects = ObjectsOf(*game.level);
            level.Assign(objects);
            if (const char* broken = FindBrokenObject(game, objects, collisionIdOf, level))
                return broken;
            if (game.listener != nullptr && !game.level->HoldsCamera(game.listener))
                return "the sound listener is not a camera its level saves";
            return nullptr;
        }

        bool HasEveryPart(const LoadedGame& game)
        {
            return game.level != nullptr && game.collision != nullptr && game.physics != nullptr;
        }

        // Whether every collision object with an actor uses one of the
        // assets: a record names its actor by its place there, and another
        // would load without one (or with its sprite's index's).
        bool ActorsAreAssets(const Collision2D::CollisionEngine& collision,
                             const std::vector<Collision2D::CollisionActor*>& assets)
        {
            std::vector<const Collision2D::CollisionActor*> known(assets.begin(), assets.end());
            std::sort(known.begin(), known.end(), std::less<>());
            for (const auto& layer : collision.layers)
            {
                for (const Collision2D::DynamicObject* record : layer->dynamicObjects)
                {
                    if (record != nullptr && record->actor != nullptr &&
                        !std::binary_search(known.begin(), known.end(), record->actor, std::less<>()))
                        return false;
                }
            }
            return true;
        }

        // Whether the object is a copy made by a script that only the game
        // holds (Game::KeepScriptCopy).
        bool IsKeptScriptCopy(const GameObject* object, const std::vector<Core::SmartPtr<Core::Object>>* copies)
        {
            if (copies == nullptr)
                return false;
            return std::any_of(copies->begin(), copies->end(), [object](const Core::SmartPtr<Core::Object>& kept) {
                return kept.Get() == static_cast<const Core::Object*>(object) && kept->GetReferenceCount() == 1;
            });
        }
    }

    bool ValidateLoadedGame(const LoadedGame& game)
    {
        ObjectSet level;
        return HasEveryPart(game) && FindBrokenPart(game, &ReadCollisionId, level) == nullptr &&
               CollisionOwnersHold(*game.collision, level);
    }

    const char* FindSaveRefusal(const LoadedGame& game)
    {
        if (!HasEveryPart(game))
            return "the game has no level";
        ObjectSet level;
        if (const char* broken = FindBrokenPart(game, &WrittenCollisionId, level))
            return broken;
        if (!BodiesStayWithLevel(*game.level, *game.physics, game.scriptCopies))
            return "the physics engine holds the body of an object the save does not carry";
        if (game.assets != nullptr && !ActorsAreAssets(*game.collision, *game.assets))
            return "a collision object uses a collision actor the game's collision assets do not hold";
        return nullptr;
    }

    bool BodiesStayWithLevel(const Level& level, const Physics2D::PhysicsEngine& physics,
                             const std::vector<Core::SmartPtr<Core::Object>>* scriptCopies)
    {
        ObjectSet carried;
        carried.Assign(ObjectsOf(level));
        for (const Core::SmartPtr<Physics2D::RigidBody>& body : physics.GetRigidBodies())
        {
            if (body == nullptr || body->GetReleaseCallback() != &GameObject::OnBodyReleased)
                continue;
            const auto* owner = static_cast<const GameObject*>(body->GetUserData());
            if (owner != nullptr && !carried.Holds(owner) && !IsKeptScriptCopy(owner, scriptCopies))
                return false;
        }
        return true;
    }
}
