// The whole collision step through the engine, with the real narrow phase:
// hits land in the results with ids that name what was hit.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "HeapCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Collision2D;

namespace
{

constexpr float Step = 1.0f / 60.0f;

struct Ball
{
    CollisionActor actor;
    Ball()
    {
        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle(MarrowRect(5, -5, 5, -5), true);
        frame->AddCollisionData(Math::Point2D(0, 0), 5.0f, 3, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }
    ~Ball() { actor.DestroyContents(); }

    DynamicObject* NewObject()
    {
        auto* object = new DynamicObject();
        object->AddCollisionData(&actor, 0, 0);
        object->SetCollisionType(1);
        for (int z = 0; z < 255; ++z)
            object->SetCanCollid(z, 1);
        return object;
    }
};

} // namespace

TEST(CollisionStep, FallingCircleHitsAStaticSegmentOnce)
{
    CollisionEngine engine;
    engine.Clear();
    const std::uint8_t layer = *engine.AddLayer();
    engine.SetGrid(layer, Math::Point2D(-100, -100), 400, 400, 100);
    auto* floor = new StaticCollisionLineSegment();
    floor->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(200, 0)));
    floor->SetUserId(12);
    ASSERT_NE(engine.AddCollision(floor, layer, Math::Point2D(0, 0)), 0u);

    Ball ball;
    const CollisionId id = engine.AddCollision(ball.NewObject(), layer, Math::Point2D(150, 20));
    engine.GetDynamicObject(id)->ResetMotion();
    engine.Update(1.0f / 60);
    EXPECT_FALSE(engine.ObjectInCollision(id));

    engine.SetObjectPosition(id, Math::Point2D(150, 2)); // crosses y = 5 on the way down
    engine.Update(1.0f / 60);
    ASSERT_TRUE(engine.ObjectInCollision(id));
    const CollisionResults* results = engine.GetCollisionResults(id);
    ASSERT_EQ(results->currentLineSegmentsNumber, 1); // tested once although it lies in several cells
    const LNS_C& hit = results->lineSegments[0];
    EXPECT_EQ(static_cast<std::uint32_t>(hit.id) & 0xFFFF, kStaticLineSegmentBase + floor->GetId());
    EXPECT_EQ(hit.userId, 12u);
    EXPECT_GE(hit.numberOfIntersectedPoints, 1);

    // A static whose Z the object does not collide with is not tested.
    engine.GetDynamicObject(id)->SetCanCollid(0, 0);
    engine.SetObjectPosition(id, Math::Point2D(150, 20));
    engine.Update(1.0f / 60);
    engine.SetObjectPosition(id, Math::Point2D(150, 2));
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetCollisionResults(id)->currentLineSegmentsNumber, 0);
}

TEST(CollisionStep, TwoMovingCirclesRecordEachOther)
{
    CollisionEngine engine;
    engine.Clear();
    const std::uint8_t layer = *engine.AddLayer();
    engine.SetGrid(layer, Math::Point2D(-100, -100), 400, 400, 100);
    Ball ball;
    const CollisionId a = engine.AddCollision(ball.NewObject(), layer, Math::Point2D(0, 0));
    const CollisionId b = engine.AddCollision(ball.NewObject(), layer, Math::Point2D(30, 0));
    engine.GetDynamicObject(a)->ResetMotion();
    engine.GetDynamicObject(b)->ResetMotion();
    engine.SetObjectPosition(a, Math::Point2D(12, 0));
    engine.SetObjectPosition(b, Math::Point2D(18, 0));
    engine.Update(1.0f / 60);
    const CollisionResults* ra = engine.GetCollisionResults(a);
    const CollisionResults* rb = engine.GetCollisionResults(b);
    ASSERT_EQ(ra->currentDynamicGeometriesNumber, 1);
    ASSERT_EQ(rb->currentDynamicGeometriesNumber, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(ra->dynamicGeometries[0].id), b);
    EXPECT_EQ(static_cast<std::uint32_t>(rb->dynamicGeometries[0].id), a);
    // Both stop short of their end poses: they meet on the way.
    EXPECT_LT(ra->dynamicGeometries[0].contactPosition.x, 12.0f);
    EXPECT_GT(rb->dynamicGeometries[0].contactPosition.x, 18.0f);
}

TEST(CollisionStep, TileMapsMeetEveryObjectWhateverItsFlags)
{
    CollisionEngine engine;
    engine.Clear();
    const std::uint8_t layer = *engine.AddLayer();
    auto* map = new TileMap();
    ASSERT_TRUE(map->ReadInformationFromText(
        "co=4\nro=4\ndime=10\ntile count: 1\n\nt\nfram=1\ndurations: 1\nimages:      0\nids 9\n\nused cells: 1\n(1,1,0)\n"));
    map->SetBoundingRectangle(MarrowRect(40, 0, 40, 0));
    const CollisionId mapId = engine.AddCollision(map, layer, Math::Point2D(0, 0));
    ASSERT_NE(mapId, 0u);

    Ball ball;
    DynamicObject* idle = ball.NewObject();
    idle->SetCollisionType(0); // rectangles only, not updated on idle
    const CollisionId id = engine.AddCollision(idle, layer, Math::Point2D(15, 15));
    idle->ResetMotion();
    engine.Update(1.0f / 60);
    const CollisionResults* results = engine.GetCollisionResults(id);
    ASSERT_EQ(results->currentTileMapsNumber, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(results->tileMaps[0].id), mapId);
    EXPECT_GT(results->tileMaps[0].currentStaticIdsNumber, 0u);
    EXPECT_EQ(results->tileMaps[0].staticEntries[0].id, 9);
}

// A step allocates nothing once the layer's objects and statics are in: the
// lists a step fills have their room from the first step, however many
// statics the objects test in the steps after it.
TEST(CollisionStepRoom, StepsTestingMoreStaticsThanTheFirstAllocateNothing)
{
    if (!Testing::HeapCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer owns the heap";
    CollisionEngine engine;
    engine.Clear();
    const std::uint8_t layer = *engine.AddLayer();
    engine.SetGrid(layer, Math::Point2D(-100, -100), 4200, 400, 100);
    // Short segments and small circles along the ground, every 10 units.
    for (int i = 0; i < 200; ++i)
    {
        const auto x = static_cast<float>(10 * i);
        auto* segment = new StaticCollisionLineSegment();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(x, 0), Math::Point2D(x + 10, 0)));
        ASSERT_NE(engine.AddCollision(segment, layer, Math::Point2D(0, 0)), 0u);
        auto* circle = new StaticCollisionCircle();
        circle->SetCircle(new Math::Circle2D(Math::Point2D(x + 5, 8), 2.0f));
        ASSERT_NE(engine.AddCollision(circle, layer, Math::Point2D(0, 0)), 0u);
    }
    // One more segment out on the bare ground to the right.
    auto* lone = new StaticCollisionLineSegment();
    lone->SetLineSegment(new Math::LineSegment2D(Math::Point2D(2040, 0), Math::Point2D(2060, 0)));
    ASSERT_NE(engine.AddCollision(lone, layer, Math::Point2D(0, 0)), 0u);
    Ball ball;
    std::vector<CollisionId> ids;
    for (int i = 0; i < 20; ++i)
    {
        ids.push_back(engine.AddCollision(ball.NewObject(), layer, Math::Point2D(2050.0f + 100.0f * i, 250)));
        engine.GetDynamicObject(ids.back())->ResetMotion();
    }

    // In the first step every ball drops a little over the bare ground, where
    // only the first meets a static; in the next ones as far over the
    // statics, where each tests those below it but touches none.
    const auto placeAll = [&](float left) {
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            const float x = left + 100.0f * static_cast<float>(i);
            engine.SetObjectPosition(ids[i], Math::Point2D(x, 30));
            engine.GetDynamicObject(ids[i])->ResetMotion();
            engine.SetObjectPosition(ids[i], Math::Point2D(x, 20));
        }
    };
    placeAll(2050.0f);
    engine.Update(Step);
    for (int round = 0; round < 3; ++round)
    {
        placeAll(50.0f);
        Testing::HeapCounter::Start();
        engine.Update(Step);
        EXPECT_EQ(Testing::HeapCounter::Stop(), 0u) << "round " << round;
        for (CollisionId id : ids)
            EXPECT_FALSE(engine.ObjectInCollision(id));
    }
}

// Objects added in play (shots) into slots the layer's table already has
// storage for allocate nothing: the step's lists have that room already.
TEST(CollisionStepRoom, ObjectsAddedIntoTheTablesRoomAllocateNothing)
{
    if (!Testing::HeapCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer owns the heap";
    Ball ball;
    // The allocations of adding the shots and stepping, in a layer that
    // holds some objects and has stepped once.
    const auto shotsAdded = [&ball]() {
        CollisionEngine engine;
        engine.Clear();
        const std::uint8_t layer = *engine.AddLayer();
        engine.SetGrid(layer, Math::Point2D(-100, -100), 4200, 400, 100);
        const auto add = [&](DynamicObject* object, int i) {
            return engine.AddCollision(object, layer, Math::Point2D(10.0f * static_cast<float>(i), 50));
        };
        // The table takes its slots 25 at a time and its storage grows by
        // doubling: with 60 objects it has 75 slots and storage for 100.
        constexpr int Loaded = 60;
        constexpr int Shots = 14;   // the 75th object takes the next 25 slots
        for (int i = 0; i < Loaded; ++i)
            add(ball.NewObject(), i);
        engine.Update(Step);
        std::vector<DynamicObject*> shots;
        for (int i = 0; i < Shots; ++i)
            shots.push_back(ball.NewObject());
        Testing::HeapCounter::Start();
        for (int i = 0; i < Shots; ++i)
            EXPECT_NE(add(shots[static_cast<std::size_t>(i)], i), 0u);   // beside an object, in a cell in use
        engine.Update(Step);
        return Testing::HeapCounter::Stop();
    };
    shotsAdded();   // the engine's pool holds the blocks such a level takes from then on
    EXPECT_EQ(shotsAdded(), 0u);
}
