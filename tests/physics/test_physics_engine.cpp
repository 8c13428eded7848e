/*
 * Drives a whole PhysicsEngine through its public calls: the table of bodies and its free indices,
 * joints and contacts, the settings, the two passes of a frame and the saved record. A frame is
 * Update followed by PostCollisionUpdate, and the second one calls back for contacts, which the
 * tests queue beforehand in QueuedContacts. Index 0 means the world wherever two bodies are named,
 * so real bodies count from 1. Step and scale are static, shared by the engines of the process,
 * which matters where a test saves one engine and loads another.
 */
#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_GravityForce.h"
#include "Physics_JointNail.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace PhysicsTest;

namespace
{
// Upward normal and no penetration; the body positions stay at the origin whatever point is given.
Core::SmartPtr<Contact> Touch(const Math::Point2D& at)
{
    return Core::SmartPtr<Contact>(MARROW_NEW Contact(at, Math::Vector2D(0.0f, 1.0f), Math::Point2D(), Math::Point2D(),
                                                      0.0f, 0.3f, 0.5f, 1));
}

// The contact callback of a test: adds the contacts queued for this pass.
struct QueuedContacts
{
    struct Entry
    {
        // Body indices as AddContact takes them, 0 for the world.
        uint32_t a, b;
        Core::SmartPtr<Contact> contact;
    };
    std::vector<Entry> entries;

    // Static, because the engine calls a plain function and passes back the untyped pointer
    // registered with SetContactListUpdateData. That pointer must name a QueuedContacts that is
    // still alive.
    static void Add(PhysicsEngine* engine, void* word)
    {
        auto* queue = static_cast<QueuedContacts*>(word);
        for (Entry& entry : queue->entries)
            engine->AddContact(entry.a, entry.b, entry.contact);
        // Each entry is handed over once, so a later pass with nothing queued gets no new
        // contacts.
        queue->entries.clear();
    }
};

} // namespace

TEST_F(PhysicsFixture, PassStepIsClampedToTheMaximum)
{
    struct Case
    {
        float dt, step, inverse;
    };
    // 0.05 is cut to the maximum 0.02, whose inverse is 50; 0.01 passes unchanged. A step of 0 has
    // the inverse 0, not infinity, so code multiplying by it stays finite.
    const Case cases[] = {{0.05f, 0.02f, 50.0f}, {0.01f, 0.01f, 100.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        engine->Update(c.dt);
        EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationStep(), c.step);
        EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationInverseStep(), c.inverse);
        engine->PostCollisionUpdate(c.dt);
        EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationStep(), c.step);
    }
    // A maximum of zero or less is ignored, and the former 0.02 stays.
    PhysicsEngine::SetMaximumSimulationStep(0.0f);
    PhysicsEngine::SetMaximumSimulationStep(-1.0f);
    EXPECT_FLOAT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
}

TEST_F(PhysicsFixture, BodyIndicesAreReusedMostRecentlyFreedFirst)
{
    for (uint32_t expected : {1u, 2u, 3u})
        EXPECT_EQ(engine->AddRigidBody(MakeBody(Math::Point2D())), expected);
    // A null body takes no slot, and 0 is the failure answer since no body can have that index.
    EXPECT_EQ(engine->AddRigidBody(nullptr), 0u);
    EXPECT_TRUE(engine->RemoveRigidBody(2));
    EXPECT_TRUE(engine->RemoveRigidBody(1));
    EXPECT_FALSE(engine->RemoveRigidBody(1));
    EXPECT_EQ(engine->GetRigidBody(2), nullptr);
    // Removing a body empties its slot without shortening the table, so the index of body 3 stays
    // valid.
    EXPECT_EQ(engine->GetRigidBodies().size(), 3u);
    EXPECT_EQ(engine->GetRigidBody(0), nullptr);
    EXPECT_EQ(engine->GetRigidBody(4), nullptr);

    // Slot 2 was freed first and slot 1 last, so 1 comes back before 2. With no free slot left the
    // table grows, and the next index is 4.
    EXPECT_EQ(engine->AddRigidBody(MakeBody(Math::Point2D())), 1u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody(Math::Point2D())), 2u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody(Math::Point2D())), 4u);

    // The per-index operations answer false where there is no body.
    Math::Vector2D v;
    // 9 lies past the table and 0 is the world; neither names a body.
    EXPECT_FALSE(engine->GetRigidBodyVelocity(9, v));
    EXPECT_FALSE(engine->SetRigidBodyPosition(0, Math::Point2D()));
    EXPECT_FALSE(engine->RemoveAllRigidBodyForces(9));
}

TEST_F(PhysicsFixture, RemovingABodyHandsItsJointsToTheWorldAndDropsItsContacts)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f)));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(2.0f, 0.0f)));
    Core::SmartPtr<Joint> joint = engine->AddJoint(
        a, b, Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(1.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f,
                                                         0.0f, 360.0f, 0.2f)));
    ASSERT_NE(joint, nullptr);
    // One contact has the removed body as its first side, the next as its second; both must go.
    // The third does not involve it and stays.
    engine->AddContact(a, 0, Touch(Math::Point2D()));
    engine->AddContact(b, a, Touch(Math::Point2D()));
    Core::SmartPtr<Contact> other = engine->AddContact(b, 0, Touch(Math::Point2D()));

    ASSERT_TRUE(engine->RemoveRigidBody(a));
    // The joint survives: the side that named the removed body now names the engine's static body,
    // and the other side is untouched.
    EXPECT_EQ(joint->GetBody1(), engine->GetOwnStaticBody());
    EXPECT_EQ(joint->GetBody2(), engine->GetRigidBody(b).Get());
    ASSERT_EQ(engine->GetContacts().size(), 1u);
    EXPECT_EQ(engine->GetContacts()[0], other);
}

TEST_F(PhysicsFixture, ContactsNeedOneRealBody)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    engine->AddRigidBody(MakeBody(Math::Point2D()));
    const uint32_t c = engine->AddRigidBody(MakeBody(Math::Point2D(5.0f, 5.0f)));
    // With the world on both sides nothing could move, so the contact is refused with null and not
    // listed.
    EXPECT_EQ(engine->AddContact(0, 0, Touch(Math::Point2D())), nullptr);
    EXPECT_EQ(engine->AddContact(a, 0, nullptr), nullptr);
    EXPECT_TRUE(engine->GetContacts().empty());

    Core::SmartPtr<Contact> contact(MARROW_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f),
                                                       Math::Point2D(5.0f, 5.0f), Math::Point2D(7.0f, 7.0f), 0.0f,
                                                       0.3f, 0.5f, 1));
    // Success returns the same contact, not a copy, now bound to body c and the static body.
    EXPECT_EQ(engine->AddContact(c, 0, contact), contact);
    EXPECT_EQ(contact->GetBody1(), engine->GetRigidBody(c).Get());
    EXPECT_EQ(contact->GetBody2(), engine->GetOwnStaticBody());
    // Position B was given as (7, 7); for the world's side AddContact sets it to the origin.
    EXPECT_EQ(contact->GetPositionB(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(engine->GetContacts().size(), 1u);

    EXPECT_EQ(engine->AddJoint(0, 0, Core::SmartPtr<Joint>(MARROW_NEW JointNail())), nullptr);
    EXPECT_TRUE(engine->GetJoints().Empty());
}

TEST_F(PhysicsFixture, CorrectionPassKeepsOldContactsThatShareAMovingBody)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(50.0f, 0.0f)));
    QueuedContacts queue;
    engine->SetContactListUpdate(&QueuedContacts::Add);
    engine->SetContactListUpdateData(&queue);

    for (int i = 0; i < 30; ++i)
        queue.entries.push_back({a, 0, Touch(Math::Point2D())});
    queue.entries.push_back({b, 0, Touch(Math::Point2D(50.0f, 0.0f))});  // shares only the world with a
    engine->PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine->GetContacts().size(), 31u);
    // Taken as a copy, because the next pass rebuilds the engine's list and the old order is
    // compared afterwards.
    const PhysicsEngine::ContactList first = engine->GetContacts();

    Core::SmartPtr<Contact> fresh = Touch(Math::Point2D());
    queue.entries.push_back({a, 0, fresh});
    engine->PostCollisionUpdate(0.02f);
    const PhysicsEngine::ContactList& now = engine->GetContacts();
    // One new contact keeps up to 25 of the 30 old ones on body a: 1 + 25 = 26. The new one comes
    // first, then the old ones in their former order.
    ASSERT_EQ(now.size(), 26u);
    EXPECT_EQ(now[0], fresh);
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_EQ(now[i + 1], first[i]);
}

TEST_F(PhysicsFixture, KeepingStopsAtTheContactLimit)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    QueuedContacts queue;
    engine->SetContactListUpdate(&QueuedContacts::Add);
    engine->SetContactListUpdateData(&queue);
    // Without a limit 21 new contacts could keep 21 * 25 = 525 old ones, so 600 are enough for the
    // limit to stop the keeping before the supply runs out.
    for (int i = 0; i < 600; ++i)
        queue.entries.push_back({a, 0, Touch(Math::Point2D())});
    engine->PostCollisionUpdate(0.02f);
    for (int i = 0; i < 21; ++i)
        queue.entries.push_back({a, 0, Touch(Math::Point2D())});
    engine->PostCollisionUpdate(0.02f);
    // 20 new contacts keep 25 each; the 21st finds the limit reached.
    EXPECT_EQ(engine->GetContacts().size(), 21u + 500u);
}

TEST_F(PhysicsFixture, ScaleAndAccuracySettings)
{
    engine->SetScale(15.0f);
    // A scale of 0 is ignored, as it could not be divided out again; 15 stays.
    engine->SetScale(0.0f);
    EXPECT_FLOAT_EQ(PhysicsEngine::GetScale(), 15.0f);

    struct Case
    {
        int32_t asked;
        uint32_t iterations;
    };
    // 10 is the least number of iterations. The negative requests show that the comparison is made
    // on the signed value: -1 turned into unsigned first would be 4294967295 iterations.
    for (const Case& c : {Case{3, 10}, Case{10, 10}, Case{200, 200}, Case{-1, 10}, Case{INT32_MIN, 10}})
    {
        engine->SetAccuracy(c.asked);
        EXPECT_EQ(engine->GetAccuracy(), c.iterations);
    }

    const uint32_t index = engine->AddRigidBody(MakeBody(Math::Point2D()));
    // The engine's entry points multiply by the scale on the way in and divide on the way out,
    // while the body itself holds game units: 1 becomes 15 in the body and reads back as 1.
    ASSERT_TRUE(engine->SetRigidBodyVelocity(index, Math::Vector2D(1.0f, 0.0f)));
    ExpectNear(engine->GetRigidBody(index)->GetVelocity(), 15.0f, 0.0f);
    Math::Vector2D velocity;
    ASSERT_TRUE(engine->GetRigidBodyVelocity(index, velocity));
    ExpectNear(velocity, 1.0f, 0.0f);

    // Forces are scaled too: gravity 9.8 at scale 15 is 147 game units per s².
    engine->GetRigidBody(index)->SetVelocity(Math::Vector2D());
    engine->GetRigidBody(index)->AddForce(
        Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    // The step equals the maximum, so it is not cut, and one pass changes the velocity by -147 *
    // 0.02 = -2.94.
    engine->Update(0.02f);
    EXPECT_NEAR(engine->GetRigidBody(index)->GetVelocity().y, -147.0f * 0.02f, 1e-4f);
}

TEST_F(PhysicsFixture, SavedFreeIndicesComeBackInOrder)
{
    for (int i = 0; i < 8; ++i)
        engine->AddRigidBody(MakeBody(Math::Point2D(static_cast<float>(i), 0.0f)));
    engine->RemoveRigidBody(4);
    engine->RemoveRigidBody(7);
    Core::MemoryFile file;
    engine->Save(file);
    uint32_t written[3] = {};
    // tag, static body reference (presence, name, id, record), then the queue:
    // find it from the known values right after the static body's record.
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    bool found = false;
    // The static body's record has no fixed length here, so each byte offset after the 4-byte tag
    // is tried; 12 bytes hold three u32 values.
    for (std::size_t at = 4; at + 12 <= bytes.size() && !found; ++at)
    {
        // An offset may be unaligned for uint32_t, so the bytes are copied out instead of read
        // through a cast pointer.
        std::memcpy(written, bytes.data() + at, 12);
        // The count 2 comes first, then the indices with the most recently freed one, 7, in front.
        found = written[0] == 2 && written[1] == 7 && written[2] == 4;
    }
    EXPECT_TRUE(found);

    Core::SmartPtr<PhysicsEngine> loaded = SaveAndLoad(*engine);
    ASSERT_NE(loaded, nullptr);
    // The loaded engine hands the indices out in the order the saved one would have: 7, then 4.
    EXPECT_EQ(loaded->AddRigidBody(MakeBody(Math::Point2D())), 7u);
    EXPECT_EQ(loaded->AddRigidBody(MakeBody(Math::Point2D())), 4u);
    // Body 8 was made with i = 7, so its x shows that the empty slots did not shift the bodies
    // behind them.
    ExpectNear(loaded->GetRigidBody(8)->GetPosition(), 7.0f, 0.0f);
}

TEST_F(PhysicsFixture, SaveThenLoadContinuesTheSameSimulation)
{
    engine->SetScale(15.0f);
    engine->SetAccuracy(50);
    const uint32_t bob = engine->AddRigidBody(MakeBody(Math::Point2D(10.0f, 0.0f), 1.0f, 1.0f, RigidBody::RungeKuttaKind));
    engine->GetRigidBody(bob)->AddForce(
        Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    engine->AddJoint(0, bob,
                     Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(0.0f, 0.0f), Math::Vector2D(1.0f, 0.0f),
                                                                0.0f, 0.0f, 360.0f, 0.2f)));
    auto frame = [](PhysicsEngine& e) {
        e.Update(1.0f / 60.0f);
        e.PostCollisionUpdate(1.0f / 60.0f);
    };
    // These frames set the body swinging before the save, so the record has to carry its motion as
    // well as its place.
    for (int i = 0; i < 20; ++i)
        frame(*engine);

    Core::MemoryFile file;
    // Written before the 30 recorded frames, so the loaded engine starts where those frames
    // started.
    file.WriteObject(engine.Get());
    std::vector<Math::Point2D> expected;
    for (int i = 0; i < 30; ++i)
    {
        frame(*engine);
        expected.push_back(engine->GetRigidBody(bob)->GetPosition());
    }

    // The scale is static and would still read 15 after the load; changing it first makes the
    // checks below depend on the record.
    engine->SetScale(1.0f);
    engine->SetAccuracy(75);
    Core::SmartPtr<PhysicsEngine> loaded;
    Core::ReadSmartPointer(file, loaded);
    ASSERT_FALSE(file.HasReadError());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(loaded->GetAccuracy(), 50u);
    ASSERT_EQ(loaded->GetJoints().Size(), 1u);
    EXPECT_EQ(loaded->GetJoints()[0]->GetBody1(), PhysicsEngine::GetStaticBody());
    for (const Math::Point2D& position : expected)
    {
        frame(*loaded);
        // Compared exactly, without a tolerance: any state lost in the record would show as a
        // drift in one of the 30 frames.
        EXPECT_EQ(loaded->GetRigidBody(bob)->GetPosition(), position);
    }
}

TEST_F(PhysicsFixture, DamagedEngineRecordsAreRefusedAndChangeNothing)
{
    for (int i = 0; i < 3; ++i)
        engine->AddRigidBody(MakeBody(Math::Point2D()));
    Core::MemoryFile file;
    engine->Save(file);
    const std::vector<uint8_t> good(file.GetData(), file.GetData() + file.GetSize());

    struct Case
    {
        const char* name;
        std::size_t offset;  // where a u32 is overwritten
        uint32_t value;
    };
    // The table length follows the free count, which is 0 here.
    const std::size_t afterStatic = good.size() - (3 * 4 + 9 + 8 + 24) - 3 * 0;
    (void)afterStatic;
    // The intact tag is 245, so 246 is wrong by one. The second offset lies at the end of the
    // record, where no u32 fits, and that selects the branch that cuts off 10 bytes.
    const Case cases[] = {
        {"wrong tag", 0, 246},
        {"truncated", good.size(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        if (c.offset + 4 <= bytes.size())
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        else
            bytes.resize(bytes.size() - 10);
        Core::MemoryFile damaged(bytes.data(), bytes.size());
        PhysicsEngine target;
        // A body already in the target shows whether a refused load leaves the engine as it was.
        target.AddRigidBody(MakeBody(Math::Point2D(1.0f, 2.0f)));
        target.Load(damaged);
        EXPECT_TRUE(damaged.HasReadError());
        ASSERT_EQ(target.GetRigidBodies().size(), 1u);
        ExpectNear(target.GetRigidBody(1)->GetPosition(), 1.0f, 2.0f);
    }
}

TEST_F(PhysicsFixture, EngineRecordWithAHugeTableLengthIsRefused)
{
    // tag, absent static body, no free indices, then a table "length" of 2^31.
    const uint8_t bytes[] = {245, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128};
    // Little-endian, the last four bytes 0, 0, 0, 128 are 2^31, and the record ends there. Sizing
    // the table by that number before checking it against the bytes left would ask for an enormous
    // allocation.
    Core::MemoryFile file(bytes, sizeof(bytes));
    engine->AddRigidBody(MakeBody(Math::Point2D()));
    engine->Load(file);
    EXPECT_TRUE(file.HasReadError());
    EXPECT_EQ(engine->GetRigidBodies().size(), 1u);
}

TEST_F(PhysicsFixture, ResetEmptiesTheWorldButKeepsTheSettings)
{
    engine->SetAccuracy(200);
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    engine->AddContact(a, 0, Touch(Math::Point2D()));
    engine->RemoveRigidBody(a);
    engine->AddRigidBody(MakeBody(Math::Point2D()));
    engine->Reset();
    EXPECT_TRUE(engine->GetRigidBodies().empty());
    EXPECT_TRUE(engine->GetContacts().empty());
    // Both the table and the free indices are emptied, so numbering starts again at 1.
    EXPECT_EQ(engine->AddRigidBody(MakeBody(Math::Point2D())), 1u);
    EXPECT_EQ(engine->GetAccuracy(), 200u);
    EXPECT_NE(PhysicsEngine::GetStaticBody(), nullptr);
}

TEST_F(PhysicsFixture, CorrectionPassTakesTheJointsReachableFromItsContacts)
{
    // Filled from 1 on, so b[i] is the body at x = 10 * i.
    uint32_t b[6] = {};
    for (int i = 1; i <= 5; ++i)
        b[i] = engine->AddRigidBody(MakeBody(Math::Point2D(static_cast<float>(10 * i), 0.0f), 1.0f, 1.0f));
    auto nail = [&](uint32_t first, uint32_t second) {
        return engine->AddJoint(first, second,
                                Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(), Math::Vector2D(1.0f, 0.0f),
                                                                           0.0f, 0.0f, 360.0f, 0.2f)));
    };
    Core::SmartPtr<Joint> a = nail(b[2], b[3]);
    Core::SmartPtr<Joint> bridge = nail(b[1], b[2]);
    Core::SmartPtr<Joint> far = nail(b[4], b[5]);
    Core::SmartPtr<Joint> anchored = nail(0, b[4]);  // on the world, which the contact touches
    // Would link b[1] straight to b[5], but inactive joints are not gathered and it is missing
    // from the expected list.
    Core::SmartPtr<Joint> off = nail(b[1], b[5]);
    off->SetActive(false);

    QueuedContacts queue;
    engine->SetContactListUpdate(&QueuedContacts::Add);
    engine->SetContactListUpdateData(&queue);
    Core::SmartPtr<Contact> contact = Touch(Math::Point2D(10.0f, 0.0f));
    queue.entries.push_back({b[1], 0, contact});
    engine->PostCollisionUpdate(0.02f);

    // The contact leads, being a joint itself. From its body b[1] the search runs through bridge
    // to b[2] and on through a before it turns to the world's side, which gives anchored and then
    // far. The order differs from the order of adding.
    const PhysicsEngine::JointList expected = {contact, bridge, a, anchored, far};
    {
        const auto gathered = engine->GetActiveJoints().Peek();
        EXPECT_EQ(PhysicsEngine::JointList(gathered.begin(), gathered.end()), expected);
    }
    // Every body of those joints, and the world, took part.
    EXPECT_EQ(engine->GetActiveBodies().size(), 6u);

    // Without contacts the correction pass has nothing to do.
    engine->PostCollisionUpdate(0.02f);
    // The callback emptied the queue in the pass before, so no contact is left to start from, and
    // the joints alone start no search.
    EXPECT_TRUE(engine->GetActiveJoints().Empty());
}
