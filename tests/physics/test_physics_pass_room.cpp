// A pass of the engine allocates nothing once its bodies and joints are in,
// however many contacts it meets within the contact limit: the pass's lists
// and the solver's arrays have their room before the first pass.

#include "HeapCounter.h"
#include "Physics_JointNail.h"
#include "physics_fixture.h"

using namespace PhysicsTest;

namespace
{
constexpr float Step = 1.0f / 60.0f;

// Bodies in a row above the ground, the first few nailed to their
// neighbours; each pass touches them to the ground, from the first on and
// round again, with contacts made before the pass.
struct Row
{
    std::vector<uint32_t> indices;
    std::vector<Core::SmartPtr<Contact>> contacts;
    uint32_t contactCount = 0;

    void MakeContacts(uint32_t count)
    {
        contactCount = count;
        contacts.clear();
        for (uint32_t i = 0; i < count; ++i)
            contacts.emplace_back(MARROW_NEW Contact(Math::Point2D(static_cast<float>(i), 0.0f),
                                                     Math::Vector2D(0.0f, 1.0f), Math::Point2D(static_cast<float>(i), 0.5f),
                                                     Math::Point2D(), 0.01f, 0.2f, 0.5f, 1));
    }

    static void AddContacts(PhysicsEngine* engine, void* data)
    {
        auto* row = static_cast<Row*>(data);
        for (uint32_t i = 0; i < row->contactCount; ++i)
            engine->AddContact(row->indices[i % row->indices.size()], 0, row->contacts[i]);
    }
};

// The heap allocations of one frame's two passes.
uint64_t AllocationsOfAPass(PhysicsEngine& engine)
{
    Testing::HeapCounter::Start();
    engine.Update(Step);
    engine.PostCollisionUpdate(Step);
    return Testing::HeapCounter::Stop();
}
} // namespace

TEST_F(PhysicsFixture, PassesUpToTheContactLimitAllocateNothing)
{
    if (!Testing::HeapCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer owns the heap";
    constexpr uint32_t BodyCount = 300;
    constexpr uint32_t NailCount = 40;  // three rows each, the angle limit always on
    Row row;
    for (uint32_t i = 0; i < BodyCount; ++i)
        row.indices.push_back(engine->AddRigidBody(MakeBody(Math::Point2D(static_cast<float>(i), 0.5f), 1.0f, 0.2f)));
    for (uint32_t i = 0; i < NailCount; ++i)
    {
        const Math::Point2D between(static_cast<float>(i) + 0.5f, 0.5f);
        engine->AddJoint(row.indices[i], row.indices[i + 1],
                         Core::SmartPtr<Joint>(MARROW_NEW JointNail(between, Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f,
                                                                    0.0f, 0.2f)));
    }
    engine->SetContactListUpdate(&Row::AddContacts);
    engine->SetContactListUpdateData(&row);

    // The first pass gives the room; each pass after it at least as large
    // as any before: more new contacts, up to the contact limit's beside
    // the most the engine keeps from the pass before.
    row.MakeContacts(1);
    engine->Update(Step);
    engine->PostCollisionUpdate(Step);
    const uint32_t limit = engine->GetContactLimit();
    for (uint32_t count : {1u, 20u, 120u, limit / 2, limit, limit})
    {
        row.MakeContacts(count);
        EXPECT_EQ(AllocationsOfAPass(*engine), 0u) << count << " contacts";
    }
}

// Bodies added in play, as many as the level began with, neither grow the
// table nor the passes' room.
TEST_F(PhysicsFixture, BodiesAddedInPlayUpToTheLevelsCountAllocateNothing)
{
    if (!Testing::HeapCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer owns the heap";
    for (uint32_t bodyCount : {3u, 100u})
    {
        engine = Core::SmartPtr<PhysicsEngine>(MARROW_NEW PhysicsEngine());
        for (uint32_t i = 0; i < bodyCount; ++i)
            engine->AddRigidBody(MakeBody(Math::Point2D(static_cast<float>(i), 5.0f)));
        engine->Update(Step);
        engine->PostCollisionUpdate(Step);

        std::vector<Core::SmartPtr<RigidBody>> shots;
        for (uint32_t i = 0; i < bodyCount; ++i)
            shots.push_back(MakeBody(Math::Point2D(static_cast<float>(i), 9.0f)));
        Testing::HeapCounter::Start();
        for (const Core::SmartPtr<RigidBody>& shot : shots)
            engine->AddRigidBody(shot);
        EXPECT_EQ(Testing::HeapCounter::Stop(), 0u) << bodyCount << " bodies";
        EXPECT_EQ(AllocationsOfAPass(*engine), 0u) << bodyCount << " bodies";
    }
}
