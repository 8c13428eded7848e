#pragma once

// The hit records of the collision step (on statics, on another dynamic
// object's shapes, on tile maps, bounding rectangles overlapping) and
// CollisionResults, the hits of one dynamic object in one step.

#include "Collision_MarrowRect.h"
#include "Core_PooledVector.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

namespace Core
{
class File;
}

namespace Marrowgate
{
class GameObject;
}

namespace Collision2D
{

// Marks an own-shape user id that belongs to no shape, so that a query for a
// real user id never matches a record that was not written this step.
constexpr std::int32_t kNoShapeUserId = 192038273; // 0x0B724581

// Common base of the hit records that carry a contact.
class COLLISION_C
{
public:
    COLLISION_C() = default;
    COLLISION_C(const COLLISION_C&) = default;
    COLLISION_C& operator=(const COLLISION_C&) = default;
    virtual ~COLLISION_C() = default;

    virtual bool Save(Core::File& file) const;
    virtual bool Load(Core::File& file);

    std::int32_t id = 0;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;
};

// A hit on a circle or on a line segment; CIR_C and LNS_C share the layout.
class SHAPE_C : public COLLISION_C
{
public:
    SHAPE_C();

    bool Save(Core::File& file) const override;
    bool Load(Core::File& file) override;

    Marrowgate::GameObject* owner = nullptr;
    Math::Point2D contactPoint[4];
    Math::Vector2D normal[4];
    std::int32_t numberOfIntersectedPoints = 0;
    std::uint32_t userId = 0;
    std::int32_t myCircleUserId[4];
    std::int32_t myLineSegmentUserId[4];
};

class CIR_C : public SHAPE_C
{
};

class LNS_C : public SHAPE_C
{
};

// A hit between the shapes of two dynamic objects: one entry per contact on
// the partner's segments and circles.
class DGEO_C : public COLLISION_C
{
public:
    DGEO_C();

    bool Save(Core::File& file) const override;
    bool Load(Core::File& file) override;

    // Commit the entry at the current count; the array grows by deltaBuffer
    // when the count reaches its size, so the next entry always exists.
    void AddLineSegment();
    void AddCircle();

    Marrowgate::GameObject* owner = nullptr;
    Core::PooledVector<LNS_C> lineSegments;
    Core::PooledVector<CIR_C> circles;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t deltaBuffer = 5;
    std::int32_t buffer_LineSegments = 5;
    std::int32_t buffer_Circles = 5;

    // Entries that may have been written since the last reset (every writer
    // fills the entry at the count); Reset clears only these.
    std::int32_t touchedLineSegments = 1;
    std::int32_t touchedCircles = 1;
};

// A tile-map cell still touched.
struct TMAP_DATA_BASE
{
    std::uint8_t id = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t collisionSide = 0;
    std::int32_t hotSpotIndex = 0;
};

// A tile-map cell newly entered, with the resolved position and normal.
struct TMAP_DATA : TMAP_DATA_BASE
{
    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// A hit on a tile map; its information is in the entries.
class TMAP_C : public COLLISION_C
{
public:
    TMAP_C();

    bool Save(Core::File& file) const override;
    bool Load(Core::File& file) override;

    // Count first, then write the entry at count - 1.
    void AddStaticEntry(std::uint8_t cellId, std::int32_t cellX, std::int32_t cellY, std::int32_t collisionSide,
                        std::int32_t hotSpotIndex);
    void AddNewEntry(const TMAP_DATA& entry);

    Marrowgate::GameObject* owner = nullptr;
    std::uint32_t deltaBuffer = 5;
    std::uint32_t currentNewIdsNumber = 0;
    std::uint32_t currentStaticIdsNumber = 0;
    std::uint32_t buffer_NewIds = 20;
    std::uint32_t buffer_StaticIds = 20;
    Core::PooledVector<TMAP_DATA> newEntries;
    Core::PooledVector<TMAP_DATA_BASE> staticEntries;
};

// A hit between the bounding rectangles of two dynamic objects.
struct BRECT_C
{
    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    Marrowgate::GameObject* owner = nullptr;
    std::int32_t id = 0;
    MarrowRect rectangleIntersection{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
};

// The hits of one dynamic object in the current collision step, sorted by
// what was hit. Writers fill the record at index count and then commit it
// with the matching Add; records are reused from step to step.
class CollisionResults
{
public:
    CollisionResults();
    CollisionResults(const CollisionResults&) = default;
    CollisionResults(CollisionResults&&) = default;
    CollisionResults& operator=(const CollisionResults&) = default;
    CollisionResults& operator=(CollisionResults&&) = default;

    void AddBoundingRectangle();
    void AddDynamicGeometry();
    void AddCircle();
    void AddLineSegment();
    void AddTileMap();

    // Start of a step: counts to 0 and own-shape markers to the no-shape value.
    void Reset();

    bool Save(Core::File& file) const;
    // Fails cleanly (results unchanged) on a size, count or growth step that
    // breaks the buffers' invariants or runs past the data.
    bool Load(Core::File& file);

    // The record each writer fills next; handing it out counts it as touched.
    BRECT_C& NextBoundingRectangle() { return boundingRectangles[currentBoundingRectanglesNumber]; }
    DGEO_C& NextDynamicGeometry()
    {
        TouchPending(touchedDynamicGeometries, currentDynamicGeometriesNumber);
        return dynamicGeometries[currentDynamicGeometriesNumber];
    }
    CIR_C& NextCircle()
    {
        TouchPending(touchedCircles, currentCirclesNumber);
        return circles[currentCirclesNumber];
    }
    LNS_C& NextLineSegment()
    {
        TouchPending(touchedLineSegments, currentLineSegmentsNumber);
        return lineSegments[currentLineSegmentsNumber];
    }
    TMAP_C& NextTileMap()
    {
        TouchPending(touchedTileMaps, currentTileMapsNumber);
        return tileMaps[currentTileMapsNumber];
    }

    // The record NextCircle (NextLineSegment) hands out, not yet counted as
    // touched: for a writer that often leaves it unwritten and counts it
    // itself before it writes (see MergedEntry). An unwritten record then
    // stays out of the next Reset, and out of the cache.
    CIR_C& UpcomingCircle() { return circles[currentCirclesNumber]; }
    LNS_C& UpcomingLineSegment() { return lineSegments[currentLineSegmentsNumber]; }

    bool HasHits() const;

    // The counts and the records of the static hits first: the statics pass
    // of the collision step reads these of every object, the rest only after
    // a hit.
    std::int32_t currentBoundingRectanglesNumber = 0;
    std::int32_t currentDynamicGeometriesNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentTileMapsNumber = 0;
    // Records that may have been written since the last reset: those handed
    // out as the next record, written as the upcoming one, or committed. Records beyond are in the state
    // Reset leaves, so Reset visits only these; the result is the same as
    // visiting every record. A step whose object hit nothing of a kind thus
    // leaves that kind's records alone, and they stay out of the cache.
    std::int32_t touchedDynamicGeometries = 1;
    std::int32_t touchedCircles = 1;
    std::int32_t touchedLineSegments = 1;
    std::int32_t touchedTileMaps = 1;

    Core::PooledVector<CIR_C> circles;
    Core::PooledVector<LNS_C> lineSegments;
    Core::PooledVector<BRECT_C> boundingRectangles;
    Core::PooledVector<DGEO_C> dynamicGeometries;
    Core::PooledVector<TMAP_C> tileMaps;
    std::int32_t buffer_BoundingRectangles = 5;
    std::int32_t buffer_DynamicGeometries = 5;
    std::int32_t buffer_Circles = 5;
    std::int32_t buffer_LineSegments = 5;
    std::int32_t buffer_TileMaps = 20;
    std::int32_t deltaBuffer = 5;
    std::int32_t secondDeltaBuffer = 20;

private:
    static void TouchPending(std::int32_t& touched, std::int32_t count)
    {
        if (count + 1 > touched)
            touched = count + 1;
    }
};

} // namespace Collision2D
