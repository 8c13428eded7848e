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

#include <unordered_set>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        using ObjectSet = std::unordered_set<const GameObject*>;

        // Every object the level's layers save with it, committed or queued
        // for addition (Layer::Validate has made each appear once). A
        // transient object is left out of the layer's record; a loaded game
        // has none.
        std::vector<const GameObject*> ObjectsOf(const Level& level)
        {
            std::vector<const GameObject*> objects;
            Layer::ObjectList list;
            const auto keep = [&objects, &list] {
                for (const GameObject* object : list)
                {
                    if (!object->IsTransient())
                        objects.push_back(object);
                }
            };
            for (uint32_t l = 0; l < level.GetLayersCount(); ++l)
            {
                const Layer* layer = level.GetLayer(l);
                layer->ListGameObjects(list);
                keep();
                layer->ListPendingAdditions(list);
                keep();
            }
            return objects;
        }

        bool HasOwnId(const GameObject& object, uint32_t idCounter, std::unordered_set<uint32_t>& ids)
        {
            return object.GetID() < idCounter && ids.insert(object.GetID()).second;
        }

        bool MountsStayInLevel(const GameObject& object, const ObjectSet& level)
        {
            if (object.GetMountSupport() != nullptr && level.count(object.GetMountSupport()) == 0)
                return false;
            for (const GameObject* child : object.GetMounts())
            {
                if (level.count(child) == 0)
                    return false;
            }
            return true;
        }

        bool HasOwnBody(const GameObject& object, const Physics2D::PhysicsEngine& physics,
                        std::unordered_set<uint32_t>& bodies)
        {
            const uint32_t id = object.GetPhysicsId();
            return id == 0 || (physics.GetRigidBody(id) && bodies.insert(id).second);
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

        bool HasOwnCollisionObject(uint32_t collisionId, const Collision2D::CollisionEngine& collision,
                                   std::unordered_set<const Collision2D::MainCollisionObject*>& records)
        {
            if (collisionId == 0)
                return true;
            const Collision2D::MainCollisionObject* record = collision.GetCollisionObject(collisionId);
            return record != nullptr && records.insert(record).second;
        }

        // The owner a collision object names is the object of the level
        // whose collision id names that collision object.
        bool OwnerHoldsIt(const Collision2D::MainCollisionObject& record, const Collision2D::CollisionEngine& collision,
                          const ObjectSet& level)
        {
            const GameObject* owner = record.GetOwner();
            return owner == nullptr ||
                   (level.count(owner) != 0 && collision.GetCollisionObject(owner->GetCollisionId()) == &record);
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
            const std::vector<const GameObject*> objects = ObjectsOf(*game.level);
            level.insert(objects.begin(), objects.end());
            std::unordered_set<uint32_t> ids;
            std::unordered_set<uint32_t> bodies;
            std::unordered_set<const Collision2D::MainCollisionObject*> records;
            ids.reserve(objects.size());
            bodies.reserve(objects.size());
            records.reserve(objects.size());
            for (const GameObject* object : objects)
            {
                if (!MountsStayInLevel(*object, level))
                    return "an object rides on or carries an object its level does not save";
                if (!HasOwnId(*object, game.idCounter, ids))
                    return "an object's id is not its own, or not below the id counter";
                if (!HasOwnBody(*object, *game.physics, bodies))
                    return "an object's rigid body is not its own";
                if (!HasOwnCollisionObject(collisionIdOf(*object), *game.collision, records))
                    return "an object's collision object is not its own";
            }
            if (game.listener != nullptr && !game.level->HoldsCamera(game.listener))
                return "the sound listener is not a camera its level saves";
            return nullptr;
        }

        bool HasEveryPart(const LoadedGame& game)
        {
            return game.level != nullptr && game.collision != nullptr && game.physics != nullptr;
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
        if (!BodiesStayWithLevel(*game.level, *game.physics))
            return "the physics engine holds the body of an object the save does not carry";
        return nullptr;
    }

    bool BodiesStayWithLevel(const Level& level, const Physics2D::PhysicsEngine& physics)
    {
        const std::vector<const GameObject*> objects = ObjectsOf(level);
        const ObjectSet carried(objects.begin(), objects.end());
        for (const Core::SmartPtr<Physics2D::RigidBody>& body : physics.GetRigidBodies())
        {
            if (body == nullptr || body->GetReleaseCallback() != &GameObject::OnBodyReleased)
                continue;
            const auto* owner = static_cast<const GameObject*>(body->GetUserData());
            if (owner != nullptr && carried.count(owner) == 0)
                return false;
        }
        return true;
    }
}
