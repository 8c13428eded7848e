// A step allocates nothing once the layer's objects and statics are in: the
// lists a step fills have their room from the first step, however many
// statics the objects test in the steps after it.

#include "HeapCounter.h"
#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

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

TEST(CollisionStepRoom, StepsTestingMoreStaticsThanTheFirstAllocateNothing)
{
    if (!Testing::HeapCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer owns the heap";
    CollisionEngine engine;
    engine.Clear();
    const std::uint8_t layer = engine.AddLayer();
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

    // The first step drops every ball over the bare ground, where only the
    // first meets a static; the next ones drop them as far over the statics,
    // which tests those below each of them but touches none.
    const auto dropAll = [&](float left) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            engine.SetObjectPosition(ids[i], Math::Point2D(left + 100.0f * static_cast<float>(i), 250));
        engine.Update(Step);
        for (std::size_t i = 0; i < ids.size(); ++i)
            engine.SetObjectPosition(ids[i], Math::Point2D(left + 100.0f * static_cast<float>(i), 20));
    };
    dropAll(2050.0f);
    engine.Update(Step);
    for (int round = 0; round < 3; ++round)
    {
        dropAll(50.0f);
        Testing::HeapCounter::Start();
        engine.Update(Step);
        EXPECT_EQ(Testing::HeapCounter::Stop(), 0u) << "round " << round;
        for (CollisionId id : ids)
            EXPECT_FALSE(engine.ObjectInCollision(id));
    }
}
