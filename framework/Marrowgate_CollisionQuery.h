#pragma once

// A game object's view of its hit records from the last collision step. The
// query holds one pointer to the results of the object's dynamic collision
// object, and the object; without results every answer is 0, false or null.
//
// A hit is a record of the last collision step, and code run since (an
// object's Update, a contact hook, a script) may have removed the partner
// or its collision object, and an object made since may have taken its id,
// and its address too: a sprite hit names its partner only while the
// partner is still the object hit (it owns the collision object the record
// names and recorded the same hit of this object).

#include <cstdint>

namespace Collision2D
{
class CollisionResults;
class DGEO_C;
class CIR_C;
class LNS_C;
class TMAP_C;
struct BRECT_C;
}

namespace Core
{
class String;
}

namespace Marrowgate
{
    class GameObject;

    class CollisionQuery
    {
    public:
        CollisionQuery() = default;
        CollisionQuery(Collision2D::CollisionResults* results, const GameObject* self) : results(results), self(self)
        {
        }

        bool HasResults() const { return results != nullptr; }

        // Geometry hits when geometry is set, else bounding-rectangle hits.
        int32_t GetNumberOfCollidedSprites(bool geometry) const;
        int32_t GetNumberOfCollidedCircles() const;
        int32_t GetNumberOfCollidedLineSegments() const;
        int32_t GetNumberOfCollidedTileMaps() const;

        // The n-th record of its buffer; null outside the filled part.
        Collision2D::BRECT_C* GetCollidedBoundingRectangleData(int32_t n) const;
        Collision2D::DGEO_C* GetCollidedGeometryData(int32_t n) const;
        Collision2D::CIR_C* GetCollidedCircleData(int32_t n) const;
        Collision2D::LNS_C* GetCollidedLineSegmentData(int32_t n) const;
        Collision2D::TMAP_C* GetCollidedTileMapData(int32_t n) const;

        // The partner of the n-th sprite hit while it is still the object
        // hit, else null.
        GameObject* GetCollidedSprite(int32_t n, bool geometry) const;
        // The last geometry hit these results record of other, or null.
        const Collision2D::DGEO_C* FindGeometryHitOf(const GameObject* other) const;
        // Sets the object recorded as the partner of the n-th sprite hit
        // (used when a saved game restores the hit records).
        void SetCollidedSprite(int32_t n, bool geometry, GameObject* object) const;

        bool IsCollidedWithSprite(const Core::String& name, bool geometry) const;
        bool IsCollidedWithLineSegment(uint32_t userId) const;
        bool IsCollidedWithCircle(uint32_t userId) const;
        bool IsCollidedWithSpriteLineSegment(uint32_t userId) const;
        bool IsCollidedWithSpriteCircle(uint32_t userId) const;
        bool IsCollidedWithTileMap(const Core::String& name) const;

        bool IsMyLineSegmentCollided(int32_t myUserId) const;
        bool IsMyLineSegmentCollided(int32_t myUserId, uint32_t otherUserId) const;
        bool IsMyCircleCollided(int32_t myUserId) const;
        bool IsMyCircleCollided(int32_t myUserId, uint32_t otherUserId) const;

    private:
        bool RecordsHitOf(const GameObject* other, bool geometry) const;

        Collision2D::CollisionResults* results = nullptr;
        const GameObject* self = nullptr;
    };
}
