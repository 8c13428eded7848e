#include "Marrowgate_SavedGameCheck.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <unordered_set>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        using ObjectSet = std::unordered_set<const GameObject*>;

        // Every object the level's layers hold committed or queued for
        // addition (Layer::Validate has made each appear once).
        std::vector<const GameObject*> ObjectsOf(const Level& level)
        {
            std::vector<const GameObject*> objects;
            Layer::ObjectList list;
            for (uint32_t l = 0; l < level.GetLayersCount(); ++l)
            {
                const Layer* layer = level.GetLayer(l);
                layer->ListGameObjects(list);
                objects.insert(objects.end(), list.begin(), list.end());
                layer->ListPendingAdditions(list);
                objects.insert(objects.end(), list.begin(), list.end());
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

        bool HasOwnCollisionObject(const GameObject& object, const Collision2D::CollisionEngine& collision,
                                   std::unordered_set<const Collision2D::MainCollisionObject*>& records)
        {
            if (object.GetCollisionId() == 0)
                return true;
            const Collision2D::MainCollisionObject* record = collision.GetCollisionObject(object.GetCollisionId());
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
    }

    bool ValidateLoadedGame(const LoadedGame& game)
    {
        if (game.level == nullptr || game.collision == nullptr || game.physics == nullptr ||
            !game.level->Validate() || !game.physics->Validate())
            return false;
        const std::vector<const GameObject*> objects = ObjectsOf(*game.level);
        const ObjectSet level(objects.begin(), objects.end());
        std::unordered_set<uint32_t> ids;
        std::unordered_set<uint32_t> bodies;
        std::unordered_set<const Collision2D::MainCollisionObject*> records;
        for (const GameObject* object : objects)
        {
            if (!HasOwnId(*object, game.idCounter, ids) || !MountsStayInLevel(*object, level) ||
                !HasOwnBody(*object, *game.physics, bodies) ||
                !HasOwnCollisionObject(*object, *game.collision, records))
                return false;
        }
        if (!CollisionOwnersHold(*game.collision, level))
            return false;
        return game.listener == nullptr || game.level->HoldsCamera(game.listener);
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
