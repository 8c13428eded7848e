#include "Collision_CollisionEngine.h"
#include "Collision_CollisionId.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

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
    }

    uint32_t GameObject::AddCollision(Collision2D::DynamicObject* object, uint8_t collisionLayer)
    {
        // An object a game object owns already (a script may hand one over)
        // stays its owner's.
        if (object == nullptr || object->GetOwner() != nullptr)
            return 0;
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        object->SetOwner(this);
        uint32_t newId = engine != nullptr ? engine->AddCollision(object, collisionLayer, position) : 0;
        if (newId == 0)
        {
            // Refused: nobody else holds the object.
            delete object;
            return 0;
        }
        collisionId = newId;
        return collisionId;
    }

    void GameObject::RemoveCollision()
    {
        if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
            engine->RemoveCollision(collisionId);
        // The layer hands the slot to the next object added: the old id
        // would name that object's collision object.
        collisionId = 0;
    }

    CollisionQuery GameObject::GetCollisionResults() const
    {
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        if (engine == nullptr || collisionId == 0)
            return CollisionQuery();
        return CollisionQuery(engine->GetCollisionResults(collisionId));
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
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        if (engine == nullptr || !NamesKind(collisionId, Collision2D::kTypeDynamicObject))
            return nullptr;
        return engine->GetDynamicObject(collisionId);
    }

    Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
    {
        Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
        if (engine == nullptr || !NamesKind(collisionId, Collision2D::kTypeTileMap))
            return nullptr;
        Collision2D::MainCollisionObject* object = engine->GetCollisionObject(collisionId);
        if (object == nullptr || object->GetType() != Collision2D::kTypeTileMap)
            return nullptr;
        return static_cast<Collision2D::TileMap*>(object);
    }

    void GameObject::PushPositionToEngines(bool old)
    {
        if (collisionId != 0)
        {
            if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
            {
                if (old)
                    engine->SetObjectOldPosition(collisionId, position);
                else
                    engine->SetObjectPosition(collisionId, position);
            }
        }
        PushPositionToBody();
    }

    void GameObject::PushAngleToEngines(bool old)
    {
        if (collisionId != 0)
        {
            if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
            {
                if (old)
                    engine->SetObjectOldOrientation(collisionId, rotationAngle);
                else
                    engine->SetObjectOrientation(collisionId, rotationAngle);
            }
        }
        PushAngleToBody();
    }

    void GameObject::SetCenter(const Math::Point2D& point)
    {
        center = point;
        if (collisionId != 0)
        {
            if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
                engine->SetObjectOffset(collisionId, point);
        }
        MoveCenterOfMass(point);
        UpdateTransform();
    }

    void GameObject::CloneEngineAttachments(const GameObject& other)
    {
        if (other.collisionId != 0)
        {
            if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
                collisionId = engine->CloneCollision(other.collisionId, position, this);
        }
        CloneBody(other);
    }

    void GameObject::ReleaseEngineAttachments()
    {
        if (collisionId != 0)
        {
            if (Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine())
                engine->RemoveCollision(collisionId);
        }
        ReleaseBody();
    }
}
