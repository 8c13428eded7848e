// The spatial grid's cell rules, the layer's tables and step, and the engine's
// dispatch by collision id.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionGrid.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <utility>

using namespace Collision2D;

namespace
{

bool Lists(std::span<const std::int32_t> entries, std::int32_t slot)
{
    return std::find(entries.begin(), entries.end(), slot) != entries.end();
}

std::set<std::pair<int, int>> CellsListingCircle(const CollisionGrid& grid, std::int32_t slot)
{
    std::set<std::pair<int, int>> cells;
    for (int c = 0; c < grid.columns; ++c)
        for (int r = 0; r < grid.rows; ++r)
            if (Lists(grid.StaticCircleEntries(grid.Cell(c, r)), slot))
                cells.insert({c, r});
    return cells;
}

std::set<std::pair<int, int>> CellsListingSegment(const CollisionGrid& grid, std::int32_t slot)
{
    std::set<std::pair<int, int>> cells;
    for (int c = 0; c < grid.columns; ++c)
        for (int r = 0; r < grid.rows; ++r)
            if (Lists(grid.StaticLineSegmentEntries(grid.Cell(c, r)), slot))
                cells.insert({c, r});
    return cells;
}

struct BoxActor
{
    CollisionActor actor;
    // With a circle radius, the frame also holds a circle (user id 1) at its origin.
    explicit BoxActor(MarrowRect box = MarrowRect(5, -5, 5, -5), float circleRadius = 0.0f)
    {
        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle(box, true);
        if (circleRadius > 0.0f)
            frame->AddCollisionData(Math::Point2D(0, 0), circleRadius, 1, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }
    ~BoxActor() { actor.DestroyContents(); }
};

DynamicObject* NewObject(CollisionActor& actor, std::uint8_t collisionType = 0)
{
    auto* object = new DynamicObject();
    object->AddCollisionData(&actor, 0, 0);
    object->SetCollisionType(collisionType);
    for (int z = 0; z < 255; ++z)
        object->SetCanCollid(z, 1);
    return object;
}

StaticCollisionCircle* NewCircle(float x, float y, float radius)
{
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(new Math::Circle2D(Math::Point2D(x, y), radius));
    return circle;
}

StaticCollisionLineSegment* NewSegment(float ax, float ay, float bx, float by)
{
    auto* segment = new StaticCollisionLineSegment();
    segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by)));
    return segment;
}

} // namespace

TEST(CollisionGrid, PointToCellTruncatesAndClamps)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(-400, -300), 805, 691, 7, 9, 100);
    struct Case
    {
        float x, y;
        int column, row;
    };
    const Case cases[] = {
        {-400, -300, 0, 0}, {-1000, -1000, 0, 0}, {-350, -250, 0, 0}, {-299.9f, -199.9f, 1, 1},
        {5000, 5000, 8, 6}, {-450, -250, 0, 0},   {450, 350, 8, 6},
    };
    for (const Case& c : cases)
    {
        int column = -1, row = -1;
        grid.PointToCell(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    EXPECT_EQ(grid.CellBorders(2, 3)[0].pointA.x, 200);
    EXPECT_EQ(grid.CellBorders(2, 3)[0].pointA.y, 400);
    EXPECT_EQ(grid.CellBorders(2, 3)[3].pointB.x, 200);
    EXPECT_EQ(grid.CellBorders(2, 3)[3].pointB.y, 300);
}

TEST(CollisionGrid, StaticCirclesEnterTheCellsOfTheirRing)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(0, 0), 1000, 1000, 11, 11, 100);
    grid.EnterStaticCircle(Math::Point2D(550, 550), 10, 1);
    EXPECT_EQ(CellsListingCircle(grid, 1), (std::set<std::pair<int, int>>{{5, 5}}));

    grid.EnterStaticCircle(Math::Point2D(550, 550), 250, 2);
    const auto ring = CellsListingCircle(grid, 2);
    EXPECT_FALSE(ring.count({5, 5}));
    EXPECT_TRUE(ring.count({8, 5}));
    EXPECT_TRUE(ring.count({5, 8}));
    EXPECT_TRUE(ring.count({3, 5}));
    EXPECT_TRUE(ring.count({5, 3}));

    // Entering the same static twice keeps one entry.
    grid.AddStaticCircle(5, 5, 1);
    EXPECT_EQ(grid.Cell(5, 5).staticCircles.count, 1);
    // Cells outside are clamped onto the border.
    grid.AddStaticCircle(-3, 40, 9);
    EXPECT_TRUE(Lists(grid.StaticCircleEntries(grid.Cell(0, 10)), 9));
}

TEST(CollisionGrid, StaticSegmentsEnterTheCellsTheyTouch)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(0, 0), 500, 500, 6, 6, 100);
    struct Case
    {
        float ax, ay, bx, by;
        std::set<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        {-50, 20, 130, 20, {{0, 0}, {1, 0}}},
        {10, 100, 290, 100, {{0, 1}, {1, 1}, {2, 1}}}, // on y = 100: row 1 only
        {10, 10, 190, 190, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
        {10, 10, 290, 90, {{0, 0}, {1, 0}, {2, 0}}},
    };
    std::int32_t slot = 1;
    for (const Case& c : cases)
    {
        grid.EnterStaticLineSegment(Math::Point2D(c.ax, c.ay), Math::Point2D(c.bx, c.by), slot);
        EXPECT_EQ(CellsListingSegment(grid, slot), c.cells) << slot;
        ++slot;
    }
    // A diagonal that only passes the corner region of a covered cell skips it.
    grid.EnterStaticLineSegment(Math::Point2D(10, 150), Math::Point2D(150, 10), 20);
    EXPECT_FALSE(CellsListingSegment(grid, 20).count({1, 1}));

    // SetGrid empties every list, statics included.
    grid.SetGrid(Math::Point2D(0, 0), 500, 500, 6, 6, 100);
    EXPECT_TRUE(CellsListingSegment(grid, 1).empty());
}

TEST(CollisionGrid, ListsGrowByTenAndDynamicDuplicatesStay)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(0, 0), 100, 100, 2, 2, 100);
    for (int i = 1; i <= 11; ++i)
        grid.AddDynamicObject(0, 0, i);
    EXPECT_EQ(grid.Cell(0, 0).dynamicObjects.capacity, 20);
    grid.AddDynamicObject(1, 1, 4);
    grid.AddDynamicObject(1, 1, 4);
    EXPECT_EQ(grid.Cell(1, 1).dynamicObjects.count, 2);
    grid.ClearDynamicObjects(0, 0);
    EXPECT_EQ(grid.Cell(0, 0).dynamicObjects.count, 0);
    EXPECT_EQ(grid.Cell(0, 0).dynamicObjects.capacity, 20);
}

// Only the cells in use are visited and cleared: each once, in cell order,
// whatever order they were filled in.
TEST(CollisionGrid, OccupiedCellsAreListedOnceInCellOrder)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(0, 0), 300, 300, 4, 4, 100);
    grid.AddDynamicObject(3, 1, 1);
    grid.AddDynamicObject(0, 2, 2);
    grid.AddDynamicObject(3, 1, 2);
    // Cleared on its own and filled again.
    grid.ClearDynamicObjects(0, 2);
    grid.AddDynamicObject(0, 2, 3);
    EXPECT_EQ(grid.GetOccupiedCells(), (std::vector<std::int32_t>{0 * 4 + 2, 3 * 4 + 1}));

    grid.ClearAllDynamicObjects();
    EXPECT_TRUE(grid.GetOccupiedCells().empty());
    for (const CollisionGridCell& cell : grid.cells)
        EXPECT_EQ(cell.dynamicObjects.count, 0);
}

// Lists filled in turns keep their entries in the order they were added, and
// a dynamic list keeps its grown capacity from step to step.
TEST(CollisionGrid, InterleavedListsKeepTheirOrderAcrossSteps)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(0, 0), 200, 100, 2, 3, 100);
    std::vector<std::int32_t> expectedA;
    std::vector<std::int32_t> expectedB;
    for (std::int32_t i = 1; i <= 25; ++i)
    {
        grid.AddStaticLineSegment(0, 0, i);
        grid.AddStaticCircle(0, 0, 100 + i);
        grid.AddStaticLineSegment(2, 1, 50 - i);
        expectedA.push_back(i);
        expectedB.push_back(50 - i);
    }
    const auto listed = [](std::span<const std::int32_t> entries) {
        return std::vector<std::int32_t>(entries.begin(), entries.end());
    };
    EXPECT_EQ(listed(grid.StaticLineSegmentEntries(grid.Cell(0, 0))), expectedA);
    EXPECT_EQ(listed(grid.StaticLineSegmentEntries(grid.Cell(2, 1))), expectedB);
    EXPECT_EQ(grid.Cell(0, 0).staticCircles.capacity, 30);

    for (int step = 0; step < 3; ++step)
    {
        grid.ClearAllDynamicObjects();
        const std::int32_t count = step == 1 ? 3 : 12;
        for (std::int32_t i = 0; i < count; ++i)
        {
            grid.AddDynamicObject(1, 0, i);
            grid.AddDynamicObject(1, 1, 40 + i);
        }
        std::vector<std::int32_t> expected;
        for (std::int32_t i = 0; i < count; ++i)
            expected.push_back(40 + i);
        EXPECT_EQ(listed(grid.DynamicEntries(grid.Cell(1, 1))), expected) << step;
        EXPECT_EQ(grid.Cell(1, 0).dynamicObjects.capacity, 20) << step;
    }
}

// The stored record: per cell, column by column, three lists (capacity,
// count, entries) and the four edges; reading it back gives the same lists
// and the same record.
TEST(CollisionGrid, RecordLayoutAndRoundTrip)
{
    CollisionGrid grid;
    grid.SetGrid(Math::Point2D(10, 20), 100, 100, 1, 2, 100);
    grid.AddDynamicObject(1, 0, 7);
    grid.AddStaticLineSegment(0, 0, 3);
    grid.AddStaticCircle(1, 0, 4);
    Core::MemoryFile file;
    ASSERT_TRUE(grid.Write(file));

    std::vector<std::int32_t> expected;
    const auto value = [&](float f) {
        std::int32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        expected.push_back(bits);
    };
    const auto edges = [&](float x0, float x1) {
        for (float v : {x0, 100.0f, x1, 100.0f, x0, 0.0f, x0, 100.0f, x1, 100.0f, x1, 0.0f, x1, 0.0f, x0, 0.0f})
            value(v);
    };
    value(10);
    value(20);
    expected.insert(expected.end(), {100, 100, 1, 2});
    value(100);
    expected.insert(expected.end(), {0, 0, 0, 0, 10, 1, 3});
    edges(0, 100);
    expected.insert(expected.end(), {10, 1, 7, 10, 1, 4, 0, 0});
    edges(100, 200);
    ASSERT_EQ(file.GetSize(), expected.size() * 4);
    EXPECT_EQ(std::memcmp(file.GetData(), expected.data(), file.GetSize()), 0);

    CollisionGrid loaded;
    ASSERT_TRUE(loaded.Read(file));
    EXPECT_EQ(loaded.GetOccupiedCells(), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(Lists(loaded.StaticLineSegmentEntries(loaded.Cell(0, 0)), 3));
    Core::MemoryFile again;
    ASSERT_TRUE(loaded.Write(again));
    ASSERT_EQ(again.GetSize(), file.GetSize());
    EXPECT_EQ(std::memcmp(again.GetData(), file.GetData(), file.GetSize()), 0);
}

// A grid record with no cell but one huge side is refused at once (the read
// used to walk every column) and leaves the grid as it was.
TEST(CollisionGrid, ReadRefusesAnEmptyGridWithAHugeSide)
{
    const std::int32_t sides[][2] = {{0, 1 << 29}, {1 << 29, 0}};
    for (const auto& side : sides)
    {
        Core::MemoryFile file;
        const float origin[2] = {0, 0};
        const std::int32_t size[4] = {300, 300, side[0], side[1]};
        const float cellSize = 100;
        file.Write(origin, sizeof origin);
        file.Write(size, sizeof size);
        file.Write(&cellSize, sizeof cellSize);

        CollisionGrid grid;
        grid.SetGrid(Math::Point2D(0, 0), 300, 300, 3, 3, 100);
        EXPECT_FALSE(grid.Read(file)) << side[0] << " rows";
        EXPECT_EQ(grid.columns, 3);
        EXPECT_EQ(grid.cells.size(), 9u);
    }
}

TEST(CollisionLayer, DynamicSlotsAreReusedOldestFirst)
{
    CollisionLayer::ResetLayerCounter();
    BoxActor box;
    CollisionLayer layer;
    const CollisionId a = layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    const CollisionId b = layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    const CollisionId c = layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    EXPECT_EQ(a & 0xFFFF, 9536u);
    EXPECT_EQ(b & 0xFFFF, 9537u);
    EXPECT_EQ(c & 0xFFFF, 9538u);

    layer.RemoveDynamicObject(2);
    EXPECT_EQ(layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0)) & 0xFFFF, 9537u);
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(1);
    // A second removal, an empty slot and a slot never used add nothing to the free list.
    layer.RemoveDynamicObject(1);
    layer.RemoveDynamicObject(0);
    layer.RemoveDynamicObject(99);
    EXPECT_EQ(layer.freeDynamicObjects.size(), 2u);
    EXPECT_EQ(layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0)) & 0xFFFF, 9538u);
    EXPECT_EQ(layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0)) & 0xFFFF, 9536u);
    EXPECT_EQ(layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0)) & 0xFFFF, 9539u);
}

TEST(CollisionLayer, TablesGrowInBlocks)
{
    BoxActor box;
    CollisionLayer layer;
    for (int i = 0; i < 23; ++i)
        layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    EXPECT_EQ(layer.dynamicCapacity, 25);
    layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    EXPECT_EQ(layer.dynamicCapacity, 50);
    EXPECT_EQ(layer.nextDynamicObject, 25);

    StaticCollisionCircle::ResetIdCounter();
    auto* circle = NewCircle(50, 50, 10);
    circle->SetZCollision(7);
    const CollisionId id = layer.AddCollision(circle, Math::Point2D(999, 999));
    EXPECT_EQ(id & 0xFFFF, 536u);
    EXPECT_EQ((id >> 16) & 0xFF, 7u);
    EXPECT_EQ(circle->GetCircle()->center.x, 50); // the position has no effect

    auto* reserved = new DynamicObject();
    reserved->type = 5;
    EXPECT_EQ(layer.AddCollision(reserved, Math::Point2D(0, 0)), 0u);
    reserved->type = 9;
    EXPECT_EQ(layer.AddCollision(reserved, Math::Point2D(0, 0)), 0u);
    reserved->type = kTypeDynamicObject;
    delete reserved;
}

namespace
{
// Two boxes in one layer, A moving into B, with the given flags.
struct PairScene
{
    BoxActor box;
    CollisionLayer layer;
    DynamicObject* first = nullptr;
    DynamicObject* second = nullptr;

    PairScene()
    {
        first = NewObject(box.actor);
        second = NewObject(box.actor);
        layer.AddCollision(first, Math::Point2D(100, 100));
        layer.AddCollision(second, Math::Point2D(108, 100));
        first->ResetMotion();
        second->ResetMotion();
    }
};
} // namespace

TEST(CollisionLayer, PairOwnerRules)
{
    {
        PairScene scene; // both idle, neither updated on idle: never paired
        scene.layer.Update(0.016f);
        EXPECT_EQ(scene.first->results.currentBoundingRectanglesNumber, 0);
        EXPECT_EQ(scene.first->candidateCount, 0);
        EXPECT_EQ(scene.second->candidateCount, 0);
    }
    {
        PairScene scene; // the idle one has UpdateOnIdle, the other moves: the mover owns the pair
        scene.first->SetUpdateOnIdle(1);
        scene.second->SetPosition(Math::Point2D(107, 100));
        scene.layer.Update(0.016f);
        EXPECT_EQ(scene.second->candidateCount, 1);
        EXPECT_EQ(scene.first->candidateCount, 0);
        EXPECT_EQ(scene.first->results.currentBoundingRectanglesNumber, 1);
        EXPECT_EQ(scene.second->results.currentBoundingRectanglesNumber, 1);
    }
    {
        PairScene scene; // only the lower slot's CanCollid decides
        scene.second->SetZCollision(3);
        scene.first->SetCanCollid(3, 0);
        scene.second->SetPosition(Math::Point2D(107, 100));
        scene.layer.Update(0.016f);
        EXPECT_EQ(scene.second->results.currentBoundingRectanglesNumber, 0);
    }
    {
        PairScene scene; // the same flags with the slots swapped: tested
        scene.first->SetZCollision(3);
        scene.second->SetCanCollid(3, 0);
        scene.second->SetPosition(Math::Point2D(107, 100));
        scene.layer.Update(0.016f);
        EXPECT_EQ(scene.second->results.currentBoundingRectanglesNumber, 1);
    }
}

TEST(CollisionLayer, StaticsTestedOncePerObjectAndOnlyWithGeometry)
{
    BoxActor box(MarrowRect(150, -150, 150, -150));
    CollisionLayer layer;
    StaticCollisionCircle* circle = NewCircle(100, 100, 60); // lies in four cells
    layer.AddCollision(circle, Math::Point2D(0, 0));
    DynamicObject* object = NewObject(box.actor, 0);
    layer.AddCollision(object, Math::Point2D(100, 100));
    object->ResetMotion();
    object->SetPosition(Math::Point2D(101, 100));
    layer.Update(0.016f);
    // A bounding-rectangle-only object leaves statics untested but flagged.
    EXPECT_EQ(circle->tested, 1);
    EXPECT_EQ(object->results.currentCirclesNumber, 0);

    // An idle object without UpdateOnIdle never reaches the statics.
    circle->tested = 0;
    layer.Update(0.016f);
    EXPECT_EQ(circle->tested, 0);
}

// The step reads a copy of each static's Z and shape kept by the layer: a
// change made after the static joined the layer must reach that copy.
TEST(CollisionLayer, StepSeesStaticsChangedAfterJoining)
{
    struct Case
    {
        const char* change;
        void (*apply)(StaticCollisionLineSegment&);
        int hits;
    };
    const Case cases[] = {
        {"nothing", [](StaticCollisionLineSegment&) {}, 1},
        {"Z the object ignores", [](StaticCollisionLineSegment& s) { s.SetZCollision(4); }, 0},
        {"shape replaced out of reach",
         [](StaticCollisionLineSegment& s) {
             s.SetLineSegment(new Math::LineSegment2D(Math::Point2D(100, 190), Math::Point2D(140, 190)));
         },
         0},
        {"shape moved in place out of reach", [](StaticCollisionLineSegment& s) { s.GetLineSegment()->pointA.y = 190; },
         0},
    };
    BoxActor ball(MarrowRect(5, -5, 5, -5), 5.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        CollisionLayer layer;
        // Across the ball's path, inside one cell.
        StaticCollisionLineSegment* wall = NewSegment(120, 110, 120, 130);
        layer.AddCollision(wall, Math::Point2D(0, 0));
        DynamicObject* object = NewObject(ball.actor, 1);
        object->SetCanCollid(4, 0);
        layer.AddCollision(object, Math::Point2D(110, 120));
        object->ResetMotion();
        c.apply(*wall);
        object->SetPosition(Math::Point2D(130, 120));
        layer.Update(0.016f);
        EXPECT_EQ(object->results.currentLineSegmentsNumber, c.hits);
        EXPECT_EQ(wall->tested, c.hits == 0 && wall->z == 4 ? 0 : 1);
    }
}

// A sweep against a static is handed the object's next hit record and mostly
// leaves it unwritten; a record past the count must still read as reset once
// the hits that wrote it are gone, steps later.
TEST(CollisionLayer, MissedStaticsLeaveTheNextHitRecordReset)
{
    BoxActor ball(MarrowRect(5, -5, 5, -5), 5.0f);
    CollisionLayer layer;
    layer.AddCollision(NewSegment(120, 110, 120, 130), Math::Point2D(0, 0));
    DynamicObject* object = NewObject(ball.actor, 1);
    layer.AddCollision(object, Math::Point2D(110, 120));
    object->ResetMotion();

    object->SetPosition(Math::Point2D(130, 120)); // through the wall
    layer.Update(0.016f);
    ASSERT_EQ(object->results.currentLineSegmentsNumber, 1);
    EXPECT_EQ(object->results.lineSegments[0].myCircleUserId[0], 1);

    for (float x : {150.0f, 170.0f}) // on beyond it: the wall is swept and missed
    {
        object->SetPosition(Math::Point2D(x, 120));
        layer.Update(0.016f);
    }
    EXPECT_EQ(object->results.currentLineSegmentsNumber, 0);
    const LNS_C& next = object->results.lineSegments[0];
    EXPECT_EQ(next.numberOfIntersectedPoints, 0);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(next.myCircleUserId[k], kNoShapeUserId);
        EXPECT_EQ(next.myLineSegmentUserId[k], kNoShapeUserId);
    }
}

TEST(CollisionLayer, SaveLoadRoundTrip)
{
    CollisionLayer::ResetLayerCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    BoxActor box;
    CollisionLayer layer;
    layer.SetGrid(Math::Point2D(-100, -100), 400, 300, 4, 5, 100);
    layer.AddCollision(NewObject(box.actor), Math::Point2D(0, 0));
    layer.AddCollision(NewObject(box.actor), Math::Point2D(10, 0));
    layer.AddCollision(NewObject(box.actor), Math::Point2D(20, 0));
    layer.RemoveDynamicObject(2);
    layer.AddCollision(NewSegment(0, 0, 150, 0), Math::Point2D(0, 0));
    layer.AddCollision(NewSegment(0, 50, 150, 50), Math::Point2D(0, 0));
    layer.RemoveStaticLineSegment(1);

    Core::MemoryFile file;
    ASSERT_TRUE(layer.Save(file));
    CollisionLayer::ResetLayerCounter();
    CollisionLayer loaded{CollisionLayer::ForLoading{}};
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(CollisionLayer::GetLayerCounter(), 1);
    EXPECT_EQ(loaded.nextDynamicObject, 4);
    EXPECT_EQ(loaded.freeDynamicObjects, (Core::PooledDeque<std::int32_t>{2}));
    EXPECT_EQ(loaded.GetDynamicObject(2), nullptr);
    ASSERT_NE(loaded.GetDynamicObject(3), nullptr);
    EXPECT_EQ(loaded.GetDynamicObject(3)->position.x, 20);
    EXPECT_EQ(loaded.GetStaticLineSegment(1), nullptr);
    ASSERT_NE(loaded.GetStaticLineSegment(2), nullptr);
    EXPECT_EQ(loaded.GetStaticLineSegment(2)->GetId(), 2);
    EXPECT_EQ(loaded.grid.columns, 5);
    EXPECT_TRUE(Lists(loaded.grid.StaticLineSegmentEntries(loaded.grid.Cell(1, 1)), 2));

    // A free slot beyond the table fails the load.
    Core::MemoryFile bad;
    layer.freeDynamicObjects.push_back(40);
    layer.Save(bad);
    layer.freeDynamicObjects.pop_back();
    CollisionLayer damaged{CollisionLayer::ForLoading{}};
    EXPECT_FALSE(damaged.Load(bad));
}

TEST(CollisionEngine, GridLayersAndIds)
{
    CollisionEngine engine;
    engine.Clear(); // the layer counter is process-wide; the game clears before building a level
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.AddLayer(), 1);
    engine.SetGrid(0, Math::Point2D(0, 0), 640, 480, 30);
    EXPECT_EQ(engine.GetLayer(0)->grid.cellSize, 50.0f);
    engine.SetGrid(1, Math::Point2D(0, 0), 640, 480, 100);
    EXPECT_EQ(engine.GetLayer(1)->grid.rows, 5);
    EXPECT_EQ(engine.GetLayer(1)->grid.columns, 7);
    engine.SetGrid(0, Math::Point2D(-400, -300), 805, 691, 100);
    EXPECT_EQ(engine.GetLayer(0)->grid.rows, 7);
    EXPECT_EQ(engine.GetLayer(0)->grid.columns, 9);

    BoxActor box;
    DynamicObject* orphan = NewObject(box.actor);
    EXPECT_EQ(engine.AddCollision(orphan, 3, Math::Point2D(0, 0)), 0u);
    delete orphan;

    const CollisionId id = engine.AddCollision(NewObject(box.actor), 1, Math::Point2D(5, 5));
    EXPECT_EQ(id >> 24, 1u);
    ASSERT_NE(engine.GetCollisionResults(id), nullptr);
    EXPECT_FALSE(engine.ObjectInCollision(id));
    engine.GetCollisionResults(id)->AddTileMap();
    EXPECT_TRUE(engine.ObjectInCollision(id));

    const CollisionId circleId = engine.AddCollision(NewCircle(0, 0, 5), 1, Math::Point2D(0, 0));
    EXPECT_EQ(engine.GetCollisionResults(circleId), nullptr);
    EXPECT_EQ(engine.SetObjectZCollision(circleId, 255) >> 16 & 0xFF, 255u);
    EXPECT_EQ(engine.SetObjectZCollision(id, 255) >> 16 & 0xFF, 254u);
    EXPECT_EQ(engine.GetDynamicObject(id)->z, 254);

    // Ids naming a missing layer, a slot beyond the table or a base value find nothing.
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionId(9536, 7, 0)), nullptr);
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionId(9535 + 30, 1, 0)), nullptr);
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionId(9535, 1, 0)), nullptr);
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionId(7000, 1, 0)), nullptr);
    engine.SetObjectPosition(EncodeCollisionId(9536, 9, 0), Math::Point2D(1, 1)); // no crash

    const CollisionId copy = engine.CloneCollision(id, Math::Point2D(50, 50), nullptr);
    EXPECT_EQ(copy & 0xFFFF, 9537u);
    EXPECT_EQ(engine.GetDynamicObject(copy)->position.x, 50);

    engine.RemoveCollision(id);
    EXPECT_EQ(engine.GetCollisionResults(id), nullptr);
    engine.RemoveCollision(id);
    EXPECT_EQ(engine.GetLayer(1)->freeDynamicObjects.size(), 1u);

    Core::MemoryFile file;
    ASSERT_TRUE(engine.Save(file));
    engine.Clear();
    EXPECT_EQ(engine.GetCollisionObject(copy), nullptr); // outlived the clear
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.GetLayer(0)->layerIndex, 0);
    engine.Clear();
    ASSERT_TRUE(engine.Load(file));
    EXPECT_EQ(engine.GetLayerCount(), 2u);
    EXPECT_NE(engine.GetDynamicObject(copy), nullptr);
}

// A collision id names its layer in one byte: the engine takes a layer for
// each byte and refuses the next, whose shapes would otherwise land in the
// first layer and collide with its objects.
TEST(CollisionEngine, TakesALayerForEachByteOfAnIdAndRefusesTheNext)
{
    CollisionEngine engine;
    engine.Clear();
    for (std::size_t i = 0; i < CollisionEngine::kMaximumLayers; ++i)
        ASSERT_EQ(engine.AddLayer(), std::optional<std::uint8_t>(static_cast<std::uint8_t>(i)));
    EXPECT_EQ(engine.AddLayer(), std::nullopt);
    EXPECT_EQ(engine.AddLayer(), std::nullopt);
    EXPECT_EQ(engine.GetLayerCount(), 256u);

    const CollisionId last = engine.AddCollision(NewCircle(0, 0, 5), 255, Math::Point2D(0, 0));
    EXPECT_EQ(last >> 24, 255u);
    EXPECT_NE(engine.GetCollisionObject(last), nullptr);
    EXPECT_EQ(engine.GetLayer(255)->GetStaticCirclesNumber(), engine.GetLayer(0)->GetStaticCirclesNumber() + 1);
    EXPECT_EQ(engine.GetLayer(0)->layerIndex, 0);
    EXPECT_EQ(engine.GetLayer(255)->layerIndex, 255);

    engine.Clear();
    EXPECT_EQ(engine.AddLayer(), std::optional<std::uint8_t>(0));
}

// An object a layer's table holds, handed to a table again (of its own layer
// or another), is refused: two tables would free it twice. Each kind, each
// layer; the engine's end frees every object once.
TEST(CollisionEngine, AnObjectALayerHoldsIsRefusedByEveryTable)
{
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    engine.AddLayer();
    BoxActor box;
    const struct
    {
        const char* kind;
        MainCollisionObject* object;
    } held[] = {
        {"dynamic object", NewObject(box.actor)},
        {"static circle", NewCircle(0, 0, 5)},
        {"static segment", NewSegment(0, 0, 10, 0)},
        {"tile map", new TileMap()},
    };
    for (const auto& h : held)
    {
        ASSERT_NE(engine.AddCollision(h.object, 0, Math::Point2D(0, 0)), 0u) << h.kind;
        EXPECT_EQ(engine.AddCollision(h.object, 0, Math::Point2D(0, 0)), 0u) << h.kind;
        EXPECT_EQ(engine.AddCollision(h.object, 1, Math::Point2D(0, 0)), 0u) << h.kind;
    }
    for (std::size_t layer = 0; layer < 2; ++layer)
    {
        const CollisionLayer& l = *engine.GetLayer(layer);
        EXPECT_EQ(l.nextDynamicObject + l.nextStaticCircle + l.nextStaticLineSegment + l.nextTileMap,
                  layer == 0 ? 8 : 4);
    }
    // A saved and loaded layer's objects are held by it as well.
    Core::MemoryFile file;
    ASSERT_TRUE(engine.Save(file));
    CollisionEngine loaded;
    ASSERT_TRUE(loaded.Load(file));
    for (MainCollisionObject* object :
         std::initializer_list<MainCollisionObject*>{loaded.GetLayer(0)->GetDynamicObject(1),
                                                     loaded.GetLayer(0)->GetStaticCircle(1),
                                                     loaded.GetLayer(0)->GetStaticLineSegment(1),
                                                     loaded.GetLayer(0)->GetTileMap(1)})
    {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(engine.AddCollision(object, 1, Math::Point2D(0, 0)), 0u) << object->GetType();
    }
}

// A grid larger than a saved game carries back (the bound its reader
// keeps) is refused whole: the layer keeps its grid and the statics in it.
TEST(CollisionGrid, AGridNoSaveCarriesIsRefusedAndTheOldOneKept)
{
    const struct
    {
        std::int32_t rows, columns, cellSize;
        bool taken;
    } cases[] = {
        {2048, 2048, 50, true},    // 4,194,304 cells: the most a save carries
        {2049, 2048, 50, false},
        {1, 4194305, 50, false},
        {0, 4194305, 50, false},   // no cell, yet a side no save carries
        {-5, 4194304, 50, true},   // a negative side is no cell
        {3, 3, 0, false},          // cells without a size
        {0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        CollisionLayer layer;
        layer.AddCollision(NewCircle(50, 50, 10), Math::Point2D(0, 0));
        const bool taken = layer.grid.SetGrid(Math::Point2D(0, 0), 1, 1, c.rows, c.columns, c.cellSize);
        EXPECT_EQ(taken, c.taken) << c.rows << " x " << c.columns;
        if (taken)
            continue;
        EXPECT_EQ(layer.grid.rows, 4);
        EXPECT_EQ(layer.grid.columns, 6);
        EXPECT_FALSE(CellsListingCircle(layer.grid, 1).empty());
    }
    // The engine's grid of a layer, as a script's layer sets it, likewise.
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    engine.SetGrid(0, Math::Point2D(0, 0), 2000000000, 2000000000, 50);
    EXPECT_EQ(engine.GetLayer(0)->grid.rows, 4);
    Core::MemoryFile file;
    ASSERT_TRUE(engine.Save(file));
    CollisionEngine loaded;
    EXPECT_TRUE(loaded.Load(file));
}

namespace
{

// Past the last slot, another object of the kind is refused, and so is a
// copy of the one in the last slot.
template <class Shape>
void ExpectNoSlotPast(CollisionLayer& layer, CollisionId last)
{
    auto* refused = new Shape();
    EXPECT_EQ(layer.AddCollision(refused, Math::Point2D(0, 0)), 0u);
    delete refused;
    EXPECT_EQ(layer.Clone(last & 0xFFFF, Math::Point2D(0, 0), nullptr), 0u);
}

} // namespace

// A layer hands out no slot beyond those an id can name (56,000 dynamic
// objects, 999 tile maps): an object there could never be reached or
// removed by its owner. Added and cloned objects alike are refused, once
// the layer's tables reach the last slot (set here rather than filled).
TEST(CollisionLayer, NoSlotBeyondThoseAnIdNamesIsHandedOut)
{
    CollisionLayer layer;
    layer.dynamicCapacity = 56025;
    layer.dynamicObjects.resize(56025, nullptr);
    layer.nextDynamicObject = 56000;
    const CollisionId last = layer.AddCollision(new DynamicObject(), Math::Point2D(0, 0));
    EXPECT_EQ(last & 0xFFFF, 65535u);
    ExpectNoSlotPast<DynamicObject>(layer, last);
    layer.RemoveDynamicObject(56000);
    EXPECT_EQ(layer.AddCollision(new DynamicObject(), Math::Point2D(0, 0)), last);

    layer.tileMapCapacity = 1010;
    layer.tileMaps.resize(1010, nullptr);
    layer.nextTileMap = 999;
    const CollisionId lastMap = layer.AddCollision(new TileMap(), Math::Point2D(0, 0));
    EXPECT_EQ(lastMap & 0xFFFF, 9534u);
    ExpectNoSlotPast<TileMap>(layer, lastMap);
    EXPECT_EQ(layer.nextTileMap, 1000);
}
