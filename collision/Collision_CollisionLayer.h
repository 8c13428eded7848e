#pragma once

// One collision layer of a level: its dynamic objects, static circles,
// static segments and tile maps, each kind in a table, with the grid over them
// and the layer's collision step.

#include "Collision_CollisionGrid.h"
#include "Collision_CollisionId.h"
#include "Collision_MarrowRect.h"
#include "Collision_PackedStatics.h"
#include "Collision_StaticSweepScratch.h"
#include "Core_PooledDeque.h"
#include "Core_ScriptFaces.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

struct lua_State;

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

class DynamicObject;
class MainCollisionObject;
class StaticCollisionShape;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

// The collision objects of one layer of a level, each kind in a table indexed
// from 1, with the spatial grid over the layer. Owns every object it holds.
class CollisionLayer
{
public:
    CollisionLayer();
    struct ForLoading
    {
    };
    explicit CollisionLayer(ForLoading);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    virtual ~CollisionLayer();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // Takes ownership of the object on success; returns 0 (and takes
    // nothing) for the reserved and unknown type codes, an object a layer
    // holds already, and when the kind's table has reached the last slot its
    // ids name (LastCollisionIdSlot). A clone is refused likewise.
    CollisionId AddCollision(MainCollisionObject* object, const Math::Point2D& position);
    CollisionId Clone(std::uint32_t value, const Math::Point2D& position, Marrowgate::GameObject* owner);

    void RemoveDynamicObject(std::int32_t slot);
    void RemoveStaticCircle(std::int32_t slot);
    void RemoveStaticLineSegment(std::int32_t slot);
    void RemoveTileMap(std::int32_t slot);
    void ClearStaticCircles();
    void ClearStaticLineSegments();

    void SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                 std::int32_t columns, std::int32_t cellSize);
    void AddStaticCircleToGrid(const StaticCollisionCircle& circle);
    void AddStaticLineSegmentToGrid(const StaticCollisionLineSegment& segment);
    // Called by a static this layer holds when its Z or its shape object
    // changed.
    void StaticChanged(const StaticCollisionShape& shape);

    // The layer's collision step.
    void Update(float dt);

    bool Save(Core::File& file) const;
    // Into a layer built for loading; fails cleanly on counts beyond
    // capacities, slots beyond tables or beyond those the kind's ids name,
    // or a short record.
    bool Load(Core::File& file);

    // The object in a slot, or null for an empty or out-of-range slot.
    DynamicObject* GetDynamicObject(std::int32_t slot) const;
    StaticCollisionCircle* GetStaticCircle(std::int32_t slot) const;
    StaticCollisionLineSegment* GetStaticLineSegment(std::int32_t slot) const;
    TileMap* GetTileMap(std::int32_t slot) const;

    std::int32_t GetStaticLineSegmentsNumber() const { return nextStaticLineSegment; }
    std::int32_t GetStaticCirclesNumber() const { return nextStaticCircle; }
    bool HasStaticLineSegmentTable() const { return !staticLineSegments.empty(); }
    bool HasStaticCircleTable() const { return !staticCircles.empty(); }
    CollisionGrid& GetGrid() { return grid; }

    static void ResetLayerCounter();
    static std::uint8_t GetLayerCounter();
    static void SetLayerCounter(std::uint8_t value);

    std::vector<DynamicObject*> dynamicObjects;
    std::vector<StaticCollisionCircle*> staticCircles;
    std::vector<StaticCollisionLineSegment*> staticLineSegments;
    std::vector<TileMap*> tileMaps;
    std::int32_t nextDynamicObject = 1;
    std::int32_t nextStaticCircle = 1;
    std::int32_t nextStaticLineSegment = 1;
    std::int32_t nextTileMap = 1;
    std::uint8_t layerIndex = 0;
    MarrowRect spareRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D sparePoint;
    Core::PooledDeque<std::int32_t> freeDynamicObjects;
    Core::PooledDeque<std::int32_t> freeStaticCircles;
    Core::PooledDeque<std::int32_t> freeStaticLineSegments;
    Core::PooledDeque<std::int32_t> freeTileMaps;
    std::int32_t dynamicCapacity = 25;
    std::int32_t staticCircleCapacity = 10;
    std::int32_t staticLineSegmentCapacity = 10;
    std::int32_t tileMapCapacity = 10;
    CollisionGrid grid;

private:
    std::int32_t TakeDynamicSlot();
    void StoreDynamicObject(DynamicObject* object, std::int32_t slot, const Math::Point2D& position);
    std::int32_t StoreStaticCircle(StaticCollisionCircle* circle);
    std::int32_t StoreStaticLineSegment(StaticCollisionLineSegment* segment);
    std::int32_t StoreTileMap(TileMap* map, const Math::Point2D& position);
    void DeleteAll();
    void HoldStaticCircle(StaticCollisionCircle& circle, std::int32_t slot);
    void HoldStaticLineSegment(StaticCollisionLineSegment& segment, std::int32_t slot);
    void HoldLoadedStatics();
    void TestStatics(DynamicObject& x);
    void MarkTestedStatics();

    void ReserveStepRoom();
    bool StampedThisStep(std::uint32_t stamp) const;
    void PlaceInGrid(DynamicObject& object, std::int32_t slot);
    void FindPairs();
    void RunPairTests();
    void TestStaticsAndTileMaps();

    // Step stamp of the object being tested against the statics; a static
    // whose stamp equals it has been tested against that object already.
    std::uint32_t testStamp = 0;
    // The first stamp of this step's objects.
    std::uint32_t firstStampOfStep = 1;
    PackedStatics<Math::Circle2D> packedCircles;
    PackedStatics<Math::LineSegment2D> packedLineSegments;
    // Slots of the statics tested this step, each once: their tested flags
    // are set at the end of the step, in one pass that waits on no other
    // read.
    std::vector<std::int32_t> testedCircles;
    std::vector<std::int32_t> testedLineSegments;
    // The sweeps of the object being tested against the statics.
    StaticSweepScratch staticSweepScratch;
    // Slots of the objects that found pair candidates this step, ascending.
    std::vector<std::int32_t> objectsWithCandidates;
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
