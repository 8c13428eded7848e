#include "Collision_CollisionEngine.h"
#include "Collision_CollisionId.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

// A game object reaches its collision object only through its collision id,
// and only while the object the id names is its own (its owner is this game
// object). An id can outlive what it named: the engine is cleared at every
// level switch and loaded over by a saved game, and a freed slot goes to the
// next object added, so a game object held past those would otherwise move,
// read or remove another object's collision object.

namespace Marrowgate
{
    namespace
    {
        // The slot kind an id names, without looking at any table.
        bool NamesKind(uint32_t id, std::int32_t type)
        {
            Collision2D::CollisionIdTarget target;
            return Collision2D::ResolveCollisionId(id, target) && target.type == type;
        }

        // The collision object id names when owner owns it, else null.
        Collision2D::MainCollisionObject* OwnedObject(const GameObject& owner, uint32_t id)
        {
            Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
            if (engine == nullptr || id == 0)
                return nullptr;
            Collision2D::MainCollisionObject* object = engine->GetCollisionObject(id);
            return object != nullptr && object->GetOwner() == &owner ? object : nullptr;
        }

        // The engine, when the object's id names a collision object it owns.
        Collision2D::CollisionEngine* EngineOfOwned(const GameObject& owner, uint32_t id)
        {
            return OwnedObject(owner, id) != nullptr ? GameAccess::GetCollisionEngine() : nullptr;
        }
    }

    uint32_t GameObject::AddCollision(Collision2D::DynamicObject* object, uint8_t collisionLayer)
    {
        // An object a game object owns or a layer holds already (a script
        // may hand one over) stays where it is.
        if (object == nullptr || object->GetOwner() != nullptr || object->index != 0)
            return 0;
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        object->SetOwner(this);
        // A released game object takes none: nothing would remove it again.
        const bool taken = engine != nullptr && released == 0;
        uint32_t newId = taken ? engine->AddCollision(object, collisionLayer, position) : 0;
        if (newId == 0)
        {
            // Refused: nobody else holds the object.
            delete object;
            return 0;
        }
        // The new object replaces the one this object had: the old one would
        // stay in its layer with an owner that no longer names it.
        RemoveCollision();
        collisionId = newId;
        return collisionId;
    }

    void GameObject::RemoveCollision()
    {
        if (Collision2D::CollisionEngine* engine = EngineOfOwned(*this, collisionId))
            engine->RemoveCollision(collisionId);
        // The layer hands the slot to the next object added: the old id
        // would name that object's collision object.
        collisionId = 0;
    }

    void GameObject::ClaimCollisionObject()
    {
        // Owners are not saved: a loaded object takes its collision object
        // back. A released one keeps nothing, and an object another has
        // claimed already stays that one's.
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        if (engine == nullptr || collisionId == 0 || released != 0)
            return;
        Collision2D::MainCollisionObject* object = engine->GetCollisionObject(collisionId);
        const bool claimable = object != nullptr && object->GetOwner() == nullptr &&
                               (object->GetType() == Collision2D::kTypeDynamicObject ||
                                object->GetType() == Collision2D::kTypeTileMap);
        if (claimable)
            object->SetOwner(this);
    }

    CollisionQuery GameObject::GetCollisionResults() const
    {
        Collision2D::DynamicObject* object = GetCollisionObject();
        return object != nullptr ? CollisionQuery(&object->GetCollisionResults(), this) : CollisionQuery();
    }

    bool GameObject::ObjectInCollision() const
    {
        CollisionQuery query = GetCollisionResults();
        if (!query.HasResults())
            return false;
        return query.GetNumberOfCollidedCircles() != 0 || query.GetNumberOfCollidedLineSegments() != 0 ||
               query.GetNumberOfCollidedTileMaps() != 0 || query.GetNumberOfCollidedSprites(false) != 0 ||
               query.GetNumberOfCollidedSprites(true) != 0;
    }

    Collision2D::DynamicObject* GameObject::GetCollisionObject() const
    {
        if (!NamesKind(collisionId, Collision2D::kTypeDynamicObject))
            return nullptr;
        return static_cast<Collision2D::DynamicObject*>(OwnedObject(*this, collisionId));
    }

    Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
    {
        if (!NamesKind(collisionId, Collision2D::kTypeTileMap))
            return nullptr;
        return static_cast<Collision2D::TileMap*>(OwnedObject(*this, collisionId));
    }

    void GameObject::PushPositionToEngines(bool old)
    {
        if (Collision2D::CollisionEngine* engine = EngineOfOwned(*this, collisionId))
        {
            if (old)
                engine->SetObjectOldPosition(collisionId, position);
            else
                engine->SetObjectPosition(collisionId, position);
        }
        PushPositionToBody();
    }

    void GameObject::PushAngleToEngines(bool old)
    {
        if (Collision2D::CollisionEngine* engine = EngineOfOwned(*this, collisionId))
        {
            if (old)
                engine->SetObjectOldOrientation(collisionId, rotationAngle);
            else
                engine->SetObjectOrientation(collisionId, rotationAngle);
        }
        PushAngleToBody();
    }

    void GameObject::SetCenter(const Math::Point2D& point)
    {
        center = point;
        if (Collision2D::CollisionEngine* engine = EngineOfOwned(*this, collisionId))
            engine->SetObjectOffset(collisionId, point);
        MoveCenterOfMass(point);
        UpdateTransform();
    }

    void GameObject::CloneEngineAttachments(const GameObject& other)
    {
        if (Collision2D::CollisionEngine* engine = EngineOfOwned(other, other.collisionId))
            collisionId = engine->CloneCollision(other.collisionId, position, this);
        CloneBody(other);
    }

    void GameObject::ReleaseEngineAttachments()
    {
        RemoveCollision();
        ReleaseBody();
    }
}
