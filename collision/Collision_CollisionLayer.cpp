/*
 * Owns the collision objects of one layer in four slot tables, gives them ids and runs their
 * collision step. Adding or cloning stores an object in a slot; statics are also copied into
 * packed form and entered in the grid. Update refreshes the motion of the dynamic objects, places
 * the active ones in the grid, tests candidate pairs, then tests active objects against statics
 * and tile maps. Slot 0 stays unused, so a slot or id of 0 can report failure. Save and Load
 * handle the free lists before the tables, because the gaps must be known before records can be
 * matched to slots.
 */
#include "Collision_CollisionLayer.h"

#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Collision_Stream.h"
#include "Collision_TileMap.h"
#include "Core_ProcessValue.h"

#include <algorithm>

namespace Collision2D
{

namespace
{
// The next layer's index; a layer record sets it.
Core::ProcessValue<std::uint8_t> layerCounter("Collision2D::CollisionLayer counter", 0);

// Slots added each time a table fills up; the constructor's first table sizes are the same
// numbers.
constexpr std::int32_t kDynamicGrowth = 25;
constexpr std::int32_t kStaticGrowth = 10;

// The largest table room a saved layer may claim. The slots it may use are
// fewer: those an id of the table's kind names (LastCollisionIdSlot).
constexpr std::int32_t kMaximumLoadedTable = 65536;

// No slot past the last one an id of the kind names is handed out: the
// object's id would name another object, or none, so that its owner or a
// script could never reach it again, nor remove it, and a hit with it would
// name another object.
constexpr std::int32_t kLastDynamicSlot = LastCollisionIdSlot(kTypeDynamicObject);
// Tile maps end at slot 999: slot 1000 would give 8535 + 1000 = 9535, the base of the dynamic
// objects.
constexpr std::int32_t kLastTileMapSlot = LastCollisionIdSlot(kTypeTileMap);
// 3535 - 535 - 1 = 2999; the line segments' range is just as long.
constexpr std::int32_t kLastStaticCircleSlot = LastCollisionIdSlot(kTypeStaticCircle);
constexpr std::int32_t kLastStaticLineSegmentSlot = LastCollisionIdSlot(kTypeStaticLineSegment);

// Grows a table so that slot next exists, copying the used slots.
template <class T>
void GrowIfFull(std::vector<T*>& table, std::int32_t next, std::int32_t& capacity, std::int32_t step)
{
    // The table always keeps room for the slot at next, so a store can write there first and grow
    // afterwards. With capacity 25 and next just raised to 25, a step of 25 makes the room 50.
    if (next >= capacity)
    {
        capacity += step;
        table.resize(static_cast<std::size_t>(capacity), nullptr);
    }
}

// Gives null for slot 0, for slots not handed out yet and for emptied ones. The size check matters
// after a static table has been cleared: next still stands at its old value while the vector has
// no elements.
template <class T>
T* SlotOf(const std::vector<T*>& table, std::int32_t slot, std::int32_t next)
{
    if (slot < 1 || slot >= next || static_cast<std::size_t>(slot) >= table.size())
        return nullptr;
    return table[static_cast<std::size_t>(slot)];
}
} // namespace

// The next layer built by the default constructor gets index 0 after this.
void CollisionLayer::ResetLayerCounter()
{
    layerCounter = 0;
}

std::uint8_t CollisionLayer::GetLayerCounter()
{
    return layerCounter;
}

void CollisionLayer::SetLayerCounter(std::uint8_t value)
{
    layerCounter = value;
}

// Takes the counter's present value as this layer's index and moves the counter on. The index
// becomes the top 8 bits of every id the layer makes.
CollisionLayer::CollisionLayer()
    : dynamicObjects(25, nullptr), staticCircles(10, nullptr), staticLineSegments(10, nullptr), tileMaps(10, nullptr),
      layerIndex(layerCounter.Variable()++)
{
    // A starting grid of 4 rows and 6 columns; SetGrid replaces it with the level's own.
    grid.SetGrid(Math::Point2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

// Leaves the layer counter alone, since Load reads both the layer's index and the counter from the
// file.
CollisionLayer::CollisionLayer(ForLoading)
{
}

CollisionLayer::~CollisionLayer()
{
    DeleteAll();
}

// Each pointer is set to null once its object is deleted, so a further call, such as the
// destructor's after an explicit one, deletes nothing twice.
void CollisionLayer::DeleteAll()
{
    for (DynamicObject*& object : dynamicObjects)
    {
        delete object;
        object = nullptr;
    }
    for (StaticCollisionCircle*& circle : staticCircles)
    {
        delete circle;
        circle = nullptr;
    }
    for (StaticCollisionLineSegment*& segment : staticLineSegments)
    {
        delete segment;
        segment = nullptr;
    }
    for (TileMap*& map : tileMaps)
    {
        delete map;
        map = nullptr;
    }
}

DynamicObject* CollisionLayer::GetDynamicObject(std::int32_t slot) const
{
    return SlotOf(dynamicObjects, slot, nextDynamicObject);
}

StaticCollisionCircle* CollisionLayer::GetStaticCircle(std::int32_t slot) const
{
    return SlotOf(staticCircles, slot, nextStaticCircle);
}

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(std::int32_t slot) const
{
    return SlotOf(staticLineSegments, slot, nextStaticLineSegment);
}

TileMap* CollisionLayer::GetTileMap(std::int32_t slot) const
{
    return SlotOf(tileMaps, slot, nextTileMap);
}

// ---------------------------------------------------------------- adding

// The oldest free slot, else the next one; 0 when every slot an id can name
// is taken.
std::int32_t CollisionLayer::TakeDynamicSlot()
{
    if (!freeDynamicObjects.empty())
    {
        // Taking a free slot removes it from the list, so a caller that takes one has to store an
        // object there or the slot is lost.
        const std::int32_t slot = freeDynamicObjects.front();
        freeDynamicObjects.pop_front();
        return slot;
    }
    // nextDynamicObject is only read here; StoreDynamicObject advances it. Two calls without a
    // store between them would give the same new slot.
    return nextDynamicObject <= kLastDynamicSlot ? nextDynamicObject : 0;
}

void CollisionLayer::StoreDynamicObject(DynamicObject* object, std::int32_t slot, const Math::Point2D& position)
{
    dynamicObjects[static_cast<std::size_t>(slot)] = object;
    // A nonzero index also marks the object as held, which is what IsHeldByALayer looks at.
    object->index = slot;
    object->SetPosition(position);
    // Only a new slot moves the end of the table. A reused one lies below nextDynamicObject and
    // needs no further room.
    if (slot == nextDynamicObject)
    {
        ++nextDynamicObject;
        GrowIfFull(dynamicObjects, nextDynamicObject, dynamicCapacity, kDynamicGrowth);
        ReserveStepRoom();
    }
}

// Returns 0 without taking ownership when the circle cannot be stored; the caller must then keep
// or delete it.
std::int32_t CollisionLayer::StoreStaticCircle(StaticCollisionCircle* circle)
{
    if (staticCircles.empty())
        return 0; // the table was cleared at the end of the level
    const std::int32_t slot = nextStaticCircle;
    if (slot > kLastStaticCircleSlot)
        return 0;
    staticCircles[static_cast<std::size_t>(slot)] = circle;
    HoldStaticCircle(*circle, slot);
    // Has to come before nextStaticCircle is advanced, because the grid entry is made under that
    // number. One line later the grid would name the slot after this circle's.
    AddStaticCircleToGrid(*circle);
    ++nextStaticCircle;
    GrowIfFull(staticCircles, nextStaticCircle, staticCircleCapacity, kStaticGrowth);
    ReserveStepRoom();
    return slot;
}

std::int32_t CollisionLayer::StoreStaticLineSegment(StaticCollisionLineSegment* segment)
{
    if (staticLineSegments.empty())
        return 0;
    const std::int32_t slot = nextStaticLineSegment;
    if (slot > kLastStaticLineSegmentSlot)
        return 0;
    staticLineSegments[static_cast<std::size_t>(slot)] = segment;
    HoldStaticLineSegment(*segment, slot);
    // As with circles, the grid entry uses nextStaticLineSegment and must be made before it
    // advances.
    AddStaticLineSegmentToGrid(*segment);
    ++nextStaticLineSegment;
    GrowIfFull(staticLineSegments, nextStaticLineSegment, staticLineSegmentCapacity, kStaticGrowth);
    ReserveStepRoom();
    return slot;
}

// Returns 0 when slot 999 has been used, leaving the map with the caller. Tile maps are not
// entered in the grid: the step compares each of them directly with the active objects.
std::int32_t CollisionLayer::StoreTileMap(TileMap* map, const Math::Point2D& position)
{
    const std::int32_t slot = nextTileMap;
    if (slot > kLastTileMapSlot)
        return 0;
    tileMaps[static_cast<std::size_t>(slot)] = map;
    map->holder = this;
    map->SetPosition(position);
    ++nextTileMap;
    GrowIfFull(tileMaps, nextTileMap, tileMapCapacity, kStaticGrowth);
    return slot;
}

namespace
{
// Whether a layer's table holds the object already: a second table would
// free it a second time.
bool IsHeldByALayer(const MainCollisionObject& object)
{
    switch (object.type)
    {
    // Dynamic objects carry no holder here; their slot serves instead, as a stored one is at least
    // 1.
    case kTypeDynamicObject: return static_cast<const DynamicObject&>(object).index != 0;
    case kTypeStaticCircle:
    case kTypeStaticLineSegment: return static_cast<const StaticCollisionShape&>(object).holder != nullptr;
    case kTypeTileMap: return static_cast<const TileMap&>(object).holder != nullptr;
    default: return false;
    }
}
} // namespace

// On success the layer owns the object and will delete it; on 0 it has stored nothing and the
// caller still owns it. The position is used for dynamic objects and tile maps, while statics keep
// the coordinates they already have.
CollisionId CollisionLayer::AddCollision(MainCollisionObject* object, const Math::Point2D& position)
{
    if (object == nullptr || IsHeldByALayer(*object))
        return 0;
    switch (object->type)
    {
    case kTypeDynamicObject:
    {
        DynamicObject* dynamic = static_cast<DynamicObject*>(object);
        const std::int32_t slot = TakeDynamicSlot();
        if (slot == 0)
            return 0;
        StoreDynamicObject(dynamic, slot, position);
        // The first dynamic object of layer 2 at z 3 has slot 1, so its low part is 9536 (0x2540)
        // and its id 0x02032540.
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kDynamicObjectBase, layerIndex, dynamic->z);
    }
    case kTypeStaticCircle:
    {
        StaticCollisionCircle* circle = static_cast<StaticCollisionCircle*>(object);
        const std::int32_t slot = StoreStaticCircle(circle);
        if (slot == 0)
            return 0;
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kStaticCircleBase, layerIndex, circle->z);
    }
    case kTypeStaticLineSegment:
    {
        StaticCollisionLineSegment* segment = static_cast<StaticCollisionLineSegment*>(object);
        const std::int32_t slot = StoreStaticLineSegment(segment);
        if (slot == 0)
            return 0;
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kStaticLineSegmentBase, layerIndex, segment->z);
    }
    case kTypeTileMap:
    {
        TileMap* map = static_cast<TileMap*>(object);
        const std::int32_t slot = StoreTileMap(map, position);
        if (slot == 0)
            return 0;
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kTileMapBase, layerIndex, map->z);
    }
    default:
        return 0;
    }
}

// Copies an object of this layer into a slot of its own and returns the new id, or 0 when the
// source is missing or no slot is left. Position and newOwner apply to dynamic objects and tile
// maps; a copied static takes neither.
CollisionId CollisionLayer::Clone(std::uint32_t value, const Math::Point2D& position, Marrowgate::GameObject* newOwner)
{
    CollisionIdTarget target;
    // Only the low 16 bits count: any layer or z in the value is dropped and the source is looked
    // up in this layer. A value of 3537 means line segment slot 2.
    if (!ResolveCollisionId(value & 0xFFFFu, target))
        return 0;
    const std::int32_t source = static_cast<std::int32_t>(target.slot);
    switch (target.type)
    {
    case kTypeStaticCircle:
    {
        const StaticCollisionCircle* original = GetStaticCircle(source);
        if (original == nullptr)
            return 0;
        StaticCollisionCircle* copy = original->Clone();
        const std::int32_t slot = StoreStaticCircle(copy);
        if (slot == 0)
        {
            // A refused copy is in no table, so nothing else would ever delete it.
            delete copy;
            return 0;
        }
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kStaticCircleBase, layerIndex, copy->z);
    }
    case kTypeStaticLineSegment:
    {
        const StaticCollisionLineSegment* original = GetStaticLineSegment(source);
        if (original == nullptr)
            return 0;
        StaticCollisionLineSegment* copy = original->Clone();
        const std::int32_t slot = StoreStaticLineSegment(copy);
        if (slot == 0)
        {
            delete copy;
            return 0;
        }
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kStaticLineSegmentBase, layerIndex, copy->z);
    }
    case kTypeDynamicObject:
    {
        const DynamicObject* original = GetDynamicObject(source);
        if (original == nullptr)
            return 0;
        // Taken after the source is known to exist, since a slot popped from the free list for
        // nothing would be lost, and before copying, so a full table leaves no copy to delete.
        const std::int32_t slot = TakeDynamicSlot();
        if (slot == 0)
            return 0;
        DynamicObject* copy = original->Clone();
        StoreDynamicObject(copy, slot, position);
        copy->SetOwner(newOwner);
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kDynamicObjectBase, layerIndex, copy->z);
    }
    case kTypeTileMap:
    {
        const TileMap* original = GetTileMap(source);
        if (original == nullptr)
            return 0;
        TileMap* copy = original->Clone();
        const std::int32_t slot = StoreTileMap(copy, position);
        if (slot == 0)
        {
            delete copy;
            return 0;
        }
        copy->SetOwner(newOwner);
        return EncodeCollisionId(static_cast<std::uint32_t>(slot) + kTileMapBase, layerIndex, copy->z);
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- removing

void CollisionLayer::RemoveDynamicObject(std::int32_t slot)
{
    // Only a slot that holds an object goes on the free list, so that a
    // second removal cannot hand one slot to two objects later.
    DynamicObject* object = GetDynamicObject(slot);
    if (object == nullptr)
        return;
    delete object;
    dynamicObjects[static_cast<std::size_t>(slot)] = nullptr;
    // Goes to the back of the list while TakeDynamicSlot takes from the front. After slots 4 and 7
    // are removed in that order, the next object gets 4, and an old id stays unused for as long as
    // the list allows.
    freeDynamicObjects.push_back(slot);
}

// Does not take the slot out of the grid's lists. TestStatics copes with a listed slot by asking
// packedCircles for it and passing over it when nothing is found, so the packed entry must be
// released together with the object.
void CollisionLayer::RemoveStaticCircle(std::int32_t slot)
{
    StaticCollisionCircle* circle = GetStaticCircle(slot);
    if (circle == nullptr)
        return;
    delete circle;
    staticCircles[static_cast<std::size_t>(slot)] = nullptr;
    packedCircles.Release(slot);
    // StoreStaticCircle always takes a new slot; this list is saved so that LoadTable knows which
    // slots have no record.
    freeStaticCircles.push_back(slot);
}

void CollisionLayer::RemoveStaticLineSegment(std::int32_t slot)
{
    StaticCollisionLineSegment* segment = GetStaticLineSegment(slot);
    if (segment == nullptr)
        return;
    delete segment;
    staticLineSegments[static_cast<std::size_t>(slot)] = nullptr;
    packedLineSegments.Release(slot);
    freeStaticLineSegments.push_back(slot);
}

void CollisionLayer::RemoveTileMap(std::int32_t slot)
{
    TileMap* map = GetTileMap(slot);
    if (map == nullptr)
        return;
    delete map;
    tileMaps[static_cast<std::size_t>(slot)] = nullptr;
    // Every emptied slot must be listed here: SaveTable writes nothing for it, and LoadTable would
    // otherwise read the next map's record into it.
    freeTileMaps.push_back(slot);
}

// Drops the whole table, not just its objects. From then on GetStaticCircle finds nothing and
// StoreStaticCircle refuses new circles, although nextStaticCircle and the capacity keep their
// values.
void CollisionLayer::ClearStaticCircles()
{
    for (StaticCollisionCircle* circle : staticCircles)
        delete circle;
    staticCircles.clear();
    staticCircles.shrink_to_fit();
    packedCircles.Clear();
}

void CollisionLayer::ClearStaticLineSegments()
{
    for (StaticCollisionLineSegment* segment : staticLineSegments)
        delete segment;
    staticLineSegments.clear();
    staticLineSegments.shrink_to_fit();
    packedLineSegments.Clear();
}

// ---------------------------------------------------------------- packed statics

void CollisionLayer::HoldStaticCircle(StaticCollisionCircle& circle, std::int32_t slot)
{
    circle.holder = this;
    circle.holderSlot = slot;
    packedCircles.Hold(slot, circle.GetCircle(), circle.z);
}

void CollisionLayer::HoldStaticLineSegment(StaticCollisionLineSegment& segment, std::int32_t slot)
{
    segment.holder = this;
    segment.holderSlot = slot;
    packedLineSegments.Hold(slot, segment.GetLineSegment(), segment.z);
}

// LoadTable fills the tables without going through the Store methods, so the links to the layer
// and the packed copies are made here for all loaded statics. Nothing is entered in the grid.
void CollisionLayer::HoldLoadedStatics()
{
    packedCircles.Clear();
    packedLineSegments.Clear();
    for (std::int32_t slot = 1; slot < nextStaticCircle; ++slot)
    {
        if (StaticCollisionCircle* circle = GetStaticCircle(slot))
            HoldStaticCircle(*circle, slot);
    }
    for (std::int32_t slot = 1; slot < nextStaticLineSegment; ++slot)
    {
        if (StaticCollisionLineSegment* segment = GetStaticLineSegment(slot))
            HoldStaticLineSegment(*segment, slot);
    }
}

// Refreshes the packed copy of a static whose shape or z was changed. The slot is believed only if
// the table holds this very object there; a shape that this layer does not hold is ignored instead
// of overwriting another's copy.
void CollisionLayer::StaticChanged(const StaticCollisionShape& shape)
{
    const std::int32_t slot = shape.holderSlot;
    if (shape.type == kTypeStaticCircle && GetStaticCircle(slot) == &shape)
        HoldStaticCircle(*GetStaticCircle(slot), slot);
    else if (shape.type == kTypeStaticLineSegment && GetStaticLineSegment(slot) == &shape)
        HoldStaticLineSegment(*GetStaticLineSegment(slot), slot);
}

// ---------------------------------------------------------------- grid

void CollisionLayer::SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                             std::int32_t columns, std::int32_t cellSize)
{
    grid.SetGrid(origin, width, height, rows, columns, cellSize);
}

void CollisionLayer::AddStaticCircleToGrid(const StaticCollisionCircle& circle)
{
    // A circle without a shape is kept in its table but gets no grid entry, so the step never
    // meets it.
    if (circle.circle)
        grid.EnterStaticCircle(circle.circle->center, circle.circle->radius, nextStaticCircle);
}

void CollisionLayer::AddStaticLineSegmentToGrid(const StaticCollisionLineSegment& segment)
{
    if (segment.lineSegment)
        grid.EnterStaticLineSegment(segment.lineSegment->pointA, segment.lineSegment->pointB, nextStaticLineSegment);
}

// ---------------------------------------------------------------- the step

void CollisionLayer::Update(float dt)
{
    // Each object is placed in the grid right after its motion is updated,
    // and steps to its old state right after its statics, and the pair tests
    // visit only the objects with candidates: two passes over all objects
    // instead of five, each of which fetches them anew once a level's objects
    // outgrow the cache. No result moves: the grid's lists still fill in slot
    // order, and no later object's tests read an object's old state.
    // A grid without cells (a loaded layer may have one) finds no pairs and
    // no statics; tile maps and the end of the step still apply.
    ReserveStepRoom();
    // The stamp the first tested object will get. After 0xFFFFFFFF it is 1, not 0, matching the
    // skip in TestStatics.
    firstStampOfStep = testStamp + 1 == 0 ? 1 : testStamp + 1;
    const bool gridded = grid.HasCells();
    if (gridded)
        grid.ClearAllDynamicObjects();
    for (std::int32_t slot = 1; slot < nextDynamicObject; ++slot)
    {
        DynamicObject* object = dynamicObjects[static_cast<std::size_t>(slot)];
        if (object == nullptr)
            continue;
        // Runs for inactive objects too; only active ones go into the grid. It must come before
        // PlaceInGrid, which reads the swept rectangle.
        object->UpdateMotion();
        if (gridded && object->IsActive())
            PlaceInGrid(*object, slot);
    }
    // Tile maps are updated before any object is tested against them, so all objects meet the same
    // state of a map.
    for (std::int32_t slot = 1; slot < nextTileMap; ++slot)
    {
        if (TileMap* map = tileMaps[static_cast<std::size_t>(slot)])
            map->Update(dt);
    }
    if (gridded)
    {
        FindPairs();
        RunPairTests();
    }
    TestStaticsAndTileMaps();
    MarkTestedStatics();
}

void CollisionLayer::ReserveStepRoom()
{
    // The step's lists name each object or static at most once, so the
    // tables' sizes are all the room they can need: given as the tables grow
    // (and at the first step of a loaded layer), a step never allocates.
    // They follow the tables' own room, so that they grow only when the
    // tables' storage does, not each time a table takes its next few slots.
    const auto reserve = [](std::vector<std::int32_t>& list, std::size_t room) {
        // Asks only when room is lacking, so calling this on every step costs three comparisons.
        if (list.capacity() < room)
            list.reserve(room);
    };
    reserve(objectsWithCandidates, dynamicObjects.capacity());
    reserve(testedCircles, staticCircles.capacity());
    reserve(testedLineSegments, staticLineSegments.capacity());
}

bool CollisionLayer::StampedThisStep(std::uint32_t stamp) const
{
    // One of the stamps handed out since the step began (none when no
    // object has been tested yet), counted round a wrap.
    const std::uint32_t handedOut = testStamp + 1 - firstStampOfStep;
    return stamp != 0 && stamp - firstStampOfStep < handedOut;
}

// Lists the object in every cell its swept rectangle touches. Columns 2 to 3 and rows 1 to 2 make
// four entries. The cell range stays on the object, where TestStatics uses it again later in the
// step.
void CollisionLayer::PlaceInGrid(DynamicObject& object, std::int32_t slot)
{
    const MarrowRect& swept = object.sweptBoundingRectangle;
    grid.PointToCell(swept.left, swept.bottom, object.firstColumn, object.firstRow);
    grid.PointToCell(swept.right, swept.top, object.lastColumn, object.lastRow);
    for (std::int32_t c = object.firstColumn; c <= object.lastColumn; ++c)
    {
        for (std::int32_t r = object.firstRow; r <= object.lastRow; ++r)
            grid.AddDynamicObject(c, r, slot);
    }
}

// Looks at each two objects that share a cell and gives the pair to one of them as a candidate. A
// pair sharing several cells is met once in each, with the same outcome, as nothing read for the
// choice changes in between.
void CollisionLayer::FindPairs()
{
    objectsWithCandidates.clear();
    const auto add = [this](DynamicObject* owner, const DynamicObject* partner) {
        // The owner is listed with its first candidate only, which keeps the list free of
        // duplicates. This needs candidateCount to be 0 for every object when the pass starts.
        if (owner->candidateCount == 0)
            objectsWithCandidates.push_back(owner->index);
        owner->AddCollisionCandidate(partner->index);
    };
    for (std::int32_t cell : grid.GetOccupiedCells())
    {
        const std::span<const std::int32_t> list = grid.DynamicEntries(grid.cells[static_cast<std::size_t>(cell)]);
        for (std::size_t l = 0; l < list.size(); ++l)
        {
            DynamicObject* a = dynamicObjects[static_cast<std::size_t>(list[l])];
            for (std::size_t m = l + 1; m < list.size(); ++m)
            {
                DynamicObject* b = dynamicObjects[static_cast<std::size_t>(list[m])];
                // The earlier object's canCollid decides for the pair; the later one's is not
                // asked.
                if (!a->canCollid[b->z])
                    continue;
                if (!IsRectangleOverlapping(a->sweptBoundingRectangle, b->sweptBoundingRectangle))
                    continue;
                // One side owns the pair and runs its test: a moving object first, then one with
                // updateOnIdle, the earlier object winning a tie. If a is idle and b moves, b owns
                // the pair. Two idle objects without updateOnIdle are not tested.
                if (a->moving)
                    add(a, b);
                else if (b->moving)
                    add(b, a);
                else if (a->updateOnIdle)
                    add(a, b);
                else if (b->updateOnIdle)
                    add(b, a);
            }
        }
    }
    // The pair tests run in slot order, as a pass over every object would.
    std::sort(objectsWithCandidates.begin(), objectsWithCandidates.end());
}

// Uses the slots found by FindPairs without a null check, so no dynamic object may be removed
// between the two calls or while the tests run.
void CollisionLayer::RunPairTests()
{
    for (std::int32_t slot : objectsWithCandidates)
    {
        DynamicObject* x = dynamicObjects[static_cast<std::size_t>(slot)];
        for (std::int32_t i = 0; i < x->candidateCount; ++i)
        {
            DynamicObject* y = dynamicObjects[static_cast<std::size_t>(x->candidates[static_cast<std::size_t>(i)])];
            // Type 0 on either side brings the test down to bounding rectangles. An owner of type
            // 1 uses geometry against other types, and an owner with some other type tests nothing
            // here.
            if (x->collisionType == 0)
                x->TestBoundingRectangle(y, &layerIndex);
            else if (x->collisionType == 1)
            {
                if (y->collisionType != 0)
                    x->TestGeometry(y, &layerIndex);
                else
                    x->TestBoundingRectangle(y, &layerIndex);
            }
        }
    }
}

void CollisionLayer::TestStaticsAndTileMaps()
{
    for (std::int32_t slot = 1; slot < nextDynamicObject; ++slot)
    {
        DynamicObject* x = dynamicObjects[static_cast<std::size_t>(slot)];
        if (x == nullptr || !x->IsActive())
            continue;
        // Statics are skipped for an idle object without updateOnIdle, but the tile map loop below
        // still runs for it. The grid is asked again because a layer without cells has no lists to
        // walk.
        if ((x->moving || x->updateOnIdle) && grid.HasCells())
            TestStatics(*x);
        for (std::int32_t t = 1; t < nextTileMap; ++t)
        {
            TileMap* map = tileMaps[static_cast<std::size_t>(t)];
            if (map == nullptr || !x->canCollid[map->z])
                continue;
            if (IsRectangleOverlapping(x->sweptBoundingRectangle, map->currentBoundingRectangle))
                map->TestCollision(x, layerIndex);
        }
        // The last thing done for x: its pair tests, statics and tile maps are all finished, so no
        // test of this step still needs the old state.
        x->UpdateOldState();
    }
}

// Walks the cells that PlaceInGrid noted for x and tests each static listed there at most once,
// reading the packed copies rather than the static objects.
void CollisionLayer::TestStatics(DynamicObject& x)
{
    // A new stamp per object stands for clearing every static's flag.
    ++testStamp;
    // Stamp 0 is kept for statics that were never tested, as StampedThisStep assumes, so the count
    // goes from 0xFFFFFFFF to 1.
    if (testStamp == 0)
        testStamp = 1;
    // Paired with EndStaticSweeps below; the sweeps in the loop belong between the two calls.
    x.BeginStaticSweeps(staticSweepScratch);
    for (std::int32_t c = x.firstColumn; c <= x.lastColumn; ++c)
    {
        for (std::int32_t r = x.firstRow; r <= x.lastRow; ++r)
        {
            const CollisionGridCell& cell = grid.Cell(c, r);
            for (std::int32_t listed : grid.StaticCircleEntries(cell))
            {
                auto* packed = packedCircles.Find(listed);
                // A static spanning several cells turns up once per cell. An equal stamp means x
                // has already met it, so it is not tested again.
                if (packed == nullptr || packed->testedStamp == testStamp || !x.canCollid[packed->z])
                    continue;
                // An object of type 0 gets no shape test, yet the static is still stamped and
                // counted as tested below.
                if (x.collisionType != 0)
                {
                    // The reference is formed, not read: only a hit reads the static.
                    const StaticCollisionCircle& circle = *staticCircles[static_cast<std::size_t>(listed)];
                    if (x.moving)
                        x.SweepStaticCircle(packed->shape, circle, &layerIndex);
                    else
                        x.TestStaticCircle(packed->shape, circle, &layerIndex);
                }
                // Must be asked before the stamp is overwritten. If one object left stamp 10 on
                // the circle in this step and x has 11, the circle is tested again but not listed
                // again.
                const bool firstThisStep = !StampedThisStep(packed->testedStamp);
                packed->testedStamp = testStamp;
                if (firstThisStep)
                    testedCircles.push_back(listed);
            }
            for (std::int32_t listed : grid.StaticLineSegmentEntries(cell))
            {
                auto* packed = packedLineSegments.Find(listed);
                if (packed == nullptr || packed->testedStamp == testStamp || !x.canCollid[packed->z])
                    continue;
                if (x.collisionType != 0)
                {
                    const StaticCollisionLineSegment& segment =
                        *staticLineSegments[static_cast<std::size_t>(listed)];
                    if (x.moving)
                        x.SweepStaticLineSegment(packed->shape, segment, &layerIndex);
                    else
                        x.TestStaticLineSegment(packed->shape, segment, &layerIndex);
                }
                const bool firstThisStep = !StampedThisStep(packed->testedStamp);
                packed->testedStamp = testStamp;
                if (firstThisStep)
                    testedLineSegments.push_back(listed);
            }
        }
    }
    x.EndStaticSweeps();
}

// Sets the tested flag once per static after all objects are done, so the inner loops need not
// write to the static objects. The slots are used unchecked, so a static tested in this step must
// still exist here.
void CollisionLayer::MarkTestedStatics()
{
    for (std::int32_t slot : testedCircles)
        staticCircles[static_cast<std::size_t>(slot)]->tested = 1;
    for (std::int32_t slot : testedLineSegments)
        staticLineSegments[static_cast<std::size_t>(slot)]->tested = 1;
    // Clearing a vector keeps its storage, so the room given by ReserveStepRoom lasts into the
    // next step.
    testedCircles.clear();
    testedLineSegments.clear();
}

// ---------------------------------------------------------------- save and load

namespace
{

bool SaveFreeList(Core::File& file, const Core::PooledDeque<std::int32_t>& list)
{
    bool ok = WriteValue(file, static_cast<std::int32_t>(list.size()));
    // WriteValue stands before ok so that it is still called after an earlier failure; the other
    // way round, && would skip the write. The save functions below rely on the same order.
    for (std::int32_t slot : list)
        ok = WriteValue(file, slot) && ok;
    return ok;
}

bool LoadFreeList(Core::File& file, Core::PooledDeque<std::int32_t>& list)
{
    std::int32_t count = 0;
    // The count comes from the file and is checked against the data there before the loop trusts
    // it.
    if (!ReadValue(file, count) || !CountFits(file, count, 4))
        return false;
    list.clear();
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t slot = 0;
        if (!ReadValue(file, slot))
            return false;
        list.push_back(slot);
    }
    return true;
}

bool IsFree(const Core::PooledDeque<std::int32_t>& list, std::int32_t slot)
{
    return std::find(list.begin(), list.end(), slot) != list.end();
}

// Writes capacity, next and then the objects without their slot numbers. With next 5 and slot 3
// empty, three records follow, for slots 1, 2 and 4, and LoadTable finds the gap through the free
// list.
template <class T>
bool SaveTable(Core::File& file, const std::vector<T*>& table, std::int32_t capacity, std::int32_t next)
{
    // A cleared static table is saved as an empty table of the same shape.
    bool ok = WriteValue(file, capacity);
    ok = WriteValue(file, table.empty() ? 1 : next) && ok;
    for (std::int32_t slot = 1; slot < next && !table.empty(); ++slot)
    {
        if (const T* object = table[static_cast<std::size_t>(slot)])
            ok = object->Save(file) && ok;
    }
    return ok;
}

// Reads a table's capacity and next slot, then one object per slot that the
// free list does not name. Counts must fit the capacity and the data, and
// every slot must be one an id of the kind names.
template <class T, class Make>
bool LoadTable(Core::File& file, std::vector<T*>& table, std::int32_t& capacity, std::int32_t& next,
               Core::PooledDeque<std::int32_t>& freeList, std::int32_t expectedType, Make make)
{
    std::int32_t loadedCapacity = 0;
    std::int32_t loadedNext = 0;
    if (!ReadValue(file, loadedCapacity) || !ReadValue(file, loadedNext))
        return false;
    // next must stay below the capacity because the Store methods write to that slot before they
    // grow the table. The free list's size is made signed before the subtraction, so a list longer
    // than the table gives a negative count and not a huge one.
    if (loadedCapacity < 1 || loadedCapacity > kMaximumLoadedTable || loadedNext < 1 || loadedNext >= loadedCapacity ||
        loadedNext - 1 > LastCollisionIdSlot(expectedType) ||
        !CountFits(file, loadedNext - 1 - static_cast<std::int64_t>(freeList.size()), 4))
    {
        file.SetReadError();
        return false;
    }
    for (std::size_t i = 0; i < freeList.size(); ++i)
    {
        const std::int32_t slot = freeList[i];
        // A slot listed twice would later be handed to two objects.
        if (slot < 1 || slot >= loadedNext || std::find(freeList.begin() + static_cast<std::ptrdiff_t>(i) + 1, freeList.end(), slot) != freeList.end())
        {
            file.SetReadError();
            return false;
        }
    }
    // Overwrites the pointers without deleting anything, so the table must own no objects when
    // loading starts.
    table.assign(static_cast<std::size_t>(loadedCapacity), nullptr);
    capacity = loadedCapacity;
    next = loadedNext;
    for (std::int32_t slot = 1; slot < loadedNext; ++slot)
    {
        if (IsFree(freeList, slot))
            continue;
        T* object = make();
        // Stored before it is read, so an object whose record fails already belongs to the layer
        // and is deleted with it.
        table[static_cast<std::size_t>(slot)] = object;
        // The record can set the type, and other methods choose the class to cast to by that type,
        // so a different one is refused.
        if (!object->Load(file) || object->type != expectedType)
        {
            file.SetReadError();
            return false;
        }
    }
    return true;
}

} // namespace

// The order of the writes is the file's layout and has to match the reads in Load step by step.
bool CollisionLayer::Save(Core::File& file) const
{
    // A cleared static table is saved as an empty one, free slots included.
    const Core::PooledDeque<std::int32_t> none;
    bool ok = SaveFreeList(file, freeDynamicObjects);
    ok = SaveFreeList(file, staticCircles.empty() ? none : freeStaticCircles) && ok;
    ok = SaveFreeList(file, staticLineSegments.empty() ? none : freeStaticLineSegments) && ok;
    ok = SaveFreeList(file, freeTileMaps) && ok;
    ok = SaveTable(file, dynamicObjects, dynamicCapacity, nextDynamicObject) && ok;
    ok = SaveTable(file, staticCircles, staticCircleCapacity, nextStaticCircle) && ok;
    ok = SaveTable(file, staticLineSegments, staticLineSegmentCapacity, nextStaticLineSegment) && ok;
    ok = SaveTable(file, tileMaps, tileMapCapacity, nextTileMap) && ok;
    ok = WriteValue(file, layerCounter.Variable()) && ok;
    ok = WriteValue(file, layerIndex) && ok;
    ok = spareRectangle.Save(file) && ok;
    ok = WriteVector(file, sparePoint) && ok;
    return grid.Write(file) && ok;
}

bool CollisionLayer::Load(Core::File& file)
{
    // On failure the layer keeps what it read so far; the engine discards it.
    if (!LoadFreeList(file, freeDynamicObjects) || !LoadFreeList(file, freeStaticCircles) ||
        !LoadFreeList(file, freeStaticLineSegments) || !LoadFreeList(file, freeTileMaps))
        return false;
    if (!LoadTable(file, dynamicObjects, dynamicCapacity, nextDynamicObject, freeDynamicObjects, kTypeDynamicObject,
                   [] { return new DynamicObject(DynamicObject::ForLoading{}); }))
        return false;
    for (std::int32_t slot = 1; slot < nextDynamicObject; ++slot)
    {
        if (DynamicObject* object = dynamicObjects[static_cast<std::size_t>(slot)])
            object->index = slot; // the table, not the record, decides where it lives
    }
    if (!LoadTable(file, staticCircles, staticCircleCapacity, nextStaticCircle, freeStaticCircles, kTypeStaticCircle,
                   [] { return new StaticCollisionCircle(); }) ||
        !LoadTable(file, staticLineSegments, staticLineSegmentCapacity, nextStaticLineSegment, freeStaticLineSegments,
                   kTypeStaticLineSegment, [] { return new StaticCollisionLineSegment(); }) ||
        !LoadTable(file, tileMaps, tileMapCapacity, nextTileMap, freeTileMaps, kTypeTileMap,
                   [] { return new TileMap(); }))
        return false;
    // Needs both static tables complete, as it walks them up to their next slots.
    HoldLoadedStatics();
    for (TileMap* map : tileMaps)
    {
        if (map != nullptr)
            map->holder = this;
    }
    // Read into a local first, so the counter shared by all layers changes only once the whole
    // layer has been read. When several layers are loaded, the last one sets it.
    std::uint8_t counter = 0;
    if (!ReadValue(file, counter) || !ReadValue(file, layerIndex) || !spareRectangle.Load(file) ||
        !ReadVector(file, sparePoint) || !grid.Read(file))
        return false;
    layerCounter = counter;
    return true;
}

} // namespace Collision2D
