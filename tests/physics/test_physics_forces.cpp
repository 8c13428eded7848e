/*
 * Checks force objects alone, inside a force list, attached to a body and stepped by the engine.
 * The list tests add forces, let time pass or remove some, then look at which slots are still
 * filled, because an index from AddForce names a slot and not a position. The record tests save
 * one list and load it into another, first intact and then with bytes patched by hand.
 */
#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_ConstantForce.h"
#include "Physics_DragForce.h"
#include "Physics_GravityForce.h"

#include <cstring>

using namespace PhysicsTest;

namespace
{
Core::SmartPtr<Force> Push(float x, float timeToLive)
{
    return Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(x, 0.0f), timeToLive));
}
} // namespace

TEST_F(PhysicsFixture, ForceWithTimeToLiveContributesUntilItExpires)
{
    Forces list;
    list.AddForce(Push(1.0f, 0.5f));
    list.AddForce(Push(10.0f, 0.0f));   // never expires
    list.AddForce(Push(100.0f, -1.0f)); // never expires either
    // The pushes differ by factors of ten, so a sum tells which of them acted: 111 is all three,
    // 110 means the 0.5 push is gone after two steps of 0.25.
    const float expectedSums[] = {111.0f, 111.0f, 110.0f, 110.0f};
    for (float expected : expectedSums)
    {
        Math::Vector2D sum;
        float torque = 0.0f;
        list.UpdateForces(0.25f, sum, torque);
        EXPECT_FLOAT_EQ(sum.x, expected);
    }
    // Removed at the end of the second step (time 0.5 reaches 0.5).
    EXPECT_EQ(list.GetForce(0), nullptr);
    EXPECT_NE(list.GetForce(1), nullptr);
}

TEST_F(PhysicsFixture, OneFramePushActsInExactlyOneStep)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f));
    const uint32_t index = engine->AddRigidBody(body);
    uint32_t forceIndex = 99;
    // The time to live is 1/60 as a float, equal to the step, so the push runs out in the step
    // that applies it. Its gain of 150 / 60 = 2.5 must then survive the second step unchanged.
    ASSERT_TRUE(engine->AddRigidBodyForce(index, Push(150.0f, 0.016666668f), forceIndex));
    EXPECT_EQ(forceIndex, 0u);
    engine->Update(1.0f / 60.0f);
    EXPECT_NEAR(body->GetVelocity().x, 150.0f / 60.0f, 1e-4f);
    EXPECT_EQ(body->GetForces().GetForce(0), nullptr);
    engine->Update(1.0f / 60.0f);
    EXPECT_NEAR(body->GetVelocity().x, 150.0f / 60.0f, 1e-4f);
}

TEST_F(PhysicsFixture, ForceSlotsAreReusedLastFreedFirst)
{
    Forces list;
    for (uint32_t expected : {0u, 1u, 2u})
        EXPECT_EQ(list.AddForce(Push(1.0f, 0.0f)), expected);
    EXPECT_TRUE(list.RemoveForce(1));
    EXPECT_TRUE(list.RemoveForce(0));
    // Slot 1 was freed before slot 0, so 0 comes back first. With both refilled the list has to
    // grow, which gives 3.
    EXPECT_EQ(list.AddForce(Push(1.0f, 0.0f)), 0u);
    EXPECT_EQ(list.AddForce(Push(1.0f, 0.0f)), 1u);
    EXPECT_EQ(list.AddForce(Push(1.0f, 0.0f)), 3u);

    EXPECT_FALSE(list.RemoveForce(4));  // the slot count
    EXPECT_TRUE(list.RemoveForce(2));
    EXPECT_FALSE(list.RemoveForce(2));  // already empty
    EXPECT_EQ(list.AddForce(nullptr), Forces::NoIndex);
    EXPECT_TRUE(list.RemoveAllForces());
    // Slot 2 was already free before the call, so a count of 4 shows that it is listed once.
    EXPECT_EQ(list.GetFreeIndices().size(), 4u);
}

TEST_F(PhysicsFixture, GravityAndDragFollowTheirBody)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f), 2.0f);
    Core::SmartPtr<Force> gravity(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -3.0f), 9.8f));
    body->AddForce(gravity);
    gravity->Update(0.0f);
    // The length of (0, -3) does not count: mass 2 times 9.8 gives 19.6, not 58.8.
    ExpectNear(gravity->GetEvaluatedForce(), 0.0f, -19.6f);

    body->SetVelocity(Math::Vector2D(4.0f, -2.0f));
    body->SetAngularVelocity(RigidBody::DegreesPerRadian);  // 1 rad/s
    Core::SmartPtr<Force> drag(MARROW_NEW DragForce(0.5f, 0.1f));
    body->AddForce(drag);
    drag->Update(0.0f);
    ExpectNear(drag->GetEvaluatedForce(), -2.0f, 1.0f);
    // Angular drag works on degrees per second: -0.1 * 57.29578, even though the body turns at
    // just 1 rad/s.
    EXPECT_NEAR(drag->GetEvaluatedTorque(), -5.729578f, 1e-4f);

    // Without a body neither evaluates anything.
    Core::SmartPtr<Force> loose(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
    loose->Update(0.0f);
    ExpectNear(loose->GetEvaluatedForce(), 0.0f, 0.0f);
}

TEST_F(PhysicsFixture, ForceListRecordRestoresTheFreeQueueOrder)
{
    Forces list;
    for (int i = 0; i < 8; ++i)
        list.AddForce(Push(static_cast<float>(i), 0.0f));
    for (uint32_t index : {2u, 5u, 7u})
        list.RemoveForce(index);
    Core::MemoryFile file;
    list.Save(file);

    Forces loaded;
    loaded.Load(file);
    ASSERT_FALSE(file.HasReadError());
    EXPECT_EQ(loaded.GetFreeIndices(), (Forces::FreeSlots{2, 5, 7}));
    // Slot 6 lies between two empty ones, so finding its force there shows that gaps are kept.
    ASSERT_NE(loaded.GetForce(6), nullptr);
    EXPECT_FLOAT_EQ(loaded.GetForce(6)->GetVector().x, 6.0f);
}

TEST_F(PhysicsFixture, ForceListRecordWithAFreeIndexOnAFullSlotIsRefused)
{
    Forces list;
    list.AddForce(Push(1.0f, 0.0f));
    list.AddForce(Push(2.0f, 0.0f));
    Core::MemoryFile file;
    list.Save(file);
    // Patch the free count to 1 and name slot 0, which holds a force.
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    // The record opens with a 4-byte free count, followed by that many indices. The count was 0,
    // so the index needs four inserted bytes; raising the count alone would turn the next field
    // into an index.
    const uint32_t patch[2] = {1u, 0u};
    bytes.insert(bytes.begin() + 4, reinterpret_cast<const uint8_t*>(&patch[1]),
                 reinterpret_cast<const uint8_t*>(&patch[1]) + 4);
    std::memcpy(bytes.data(), &patch[0], 4);

    Core::MemoryFile corrupt(bytes.data(), bytes.size());
    Forces loaded;
    loaded.AddForce(Push(7.0f, 0.0f));
    loaded.Load(corrupt);
    EXPECT_TRUE(corrupt.HasReadError());
    ASSERT_EQ(loaded.GetSlotCount(), 1u);  // left as it was
    EXPECT_FLOAT_EQ(loaded.GetForce(0)->GetVector().x, 7.0f);
}
