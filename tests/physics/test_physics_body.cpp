/*
 * Checks how a rigid body integrates, turns, clamps its speeds, reports through callbacks, and
 * survives cloning and saving. Most tests set up a body, step it by 0.02 through ApplyForces and
 * Integrate or through the engine's Update, and compare it with values worked out by hand or with
 * a second body. Scale and maximum angular speed are process-wide, so the fixture resets them
 * around each test. The record tests write a body into a memory file, in places patch its bytes,
 * and check both the body read back and the file's error flag.
 */
#include "physics_fixture.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using namespace PhysicsTest;

namespace
{
// Reaches the callbacks as the body's user word, so one log can count the calls of several bodies.
struct CallbackLog
{
    int transforms = 0;
    int corrections = 0;
};

// Returns 1 where OnCorrection returns 2, so the value UpdateMatrices passes back tells which of
// the two ran.
int32_t OnTransform(RigidBody*, void* word)
{
    ++static_cast<CallbackLog*>(word)->transforms;
    return 1;
}

int32_t OnCorrection(RigidBody*, void* word)
{
    ++static_cast<CallbackLog*>(word)->corrections;
    return 2;
}

} // namespace

TEST_F(PhysicsFixture, MassPropertiesKeepInversesAndZeroMeansImmovable)
{
    const MassProperties level(1.0f, 0.0f, Math::Point2D(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(level.GetInverseMass(), 1.0f);
    EXPECT_FLOAT_EQ(level.GetInverseInertia(), 0.0f);

    // Assignment copies the inverses as they are; the copy constructor recomputes them.
    MassProperties odd(4.0f, 2.0f, Math::Point2D(0.0f, 0.0f));
    MassProperties assigned;
    // The mass of 4 is taken over here as its inverse 0.25, and the later SetMass on the source
    // must not reach it. The copy constructed after that sees mass 8 and gives 0.125.
    assigned = odd;
    odd.SetMass(8.0f);
    EXPECT_FLOAT_EQ(assigned.GetInverseMass(), 0.25f);
    EXPECT_FLOAT_EQ(MassProperties(odd).GetInverseMass(), 0.125f);

    // Mass 0: forces do nothing, but the current velocity still carries it.
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f), 0.0f);
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(100.0f, 0.0f), 0.0f)));
    body->SetVelocity(Math::Vector2D(0.0f, 1.0f));
    // With mass 1 the force of 100 would add 100 * 0.02 = 2 to the x velocity. The zero inverse
    // mass keeps x at 0, while the y velocity of 1 still moves the body 0.02.
    body->ApplyForces(0.02f);
    body->Integrate(0.02f);
    ExpectNear(body->GetVelocity(), 0.0f, 1.0f);
    ExpectNear(body->GetPosition(), 0.0f, 0.02f);
}

TEST_F(PhysicsFixture, TinyVelocitiesAreZeroedInTheBodyOnly)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f));
    // The two components straddle the cut-off: 1e-10 is zeroed and 1.1e-10 survives, which also
    // shows that each component is judged by itself.
    body->SetVelocity(Math::Vector2D(1e-10f, 1.1e-10f));
    body->Integrate(0.02f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocity().y, 1.1e-10f);
    // The integrator keeps the unrounded value, so after a step the body's velocity and the
    // integrator's state may differ.
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[0], 1e-10f);
}

TEST_F(PhysicsFixture, AngularSpeedIsClampedToScaleTimesTheMaximum)
{
    engine->SetScale(15.0f);
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f), 1.0f, 1.0f);
    // The setter takes degrees while the limit is in radians. The 100 radians per second asked for
    // exceed the limit of 15 * 6.2831855 = 94.24778.
    body->SetAngularVelocity(100.0f * RigidBody::DegreesPerRadian);
    body->Integrate(0.02f);
    EXPECT_NEAR(body->GetAngularVelocityRadians(), 94.24778f, 1e-4f);
    // Unlike the zeroing of tiny velocities, the clamp is written back to the integrator, whose
    // third state value is the angular velocity. Otherwise the next step would start from the
    // unclamped speed.
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityRadians());

    // The clamp is symmetric: a negative spin stops at the negated limit.
    body->SetAngularVelocity(-100.0f * RigidBody::DegreesPerRadian);
    body->Integrate(0.02f);
    EXPECT_NEAR(body->GetAngularVelocityRadians(), -94.24778f, 1e-4f);
}

TEST_F(PhysicsFixture, MatricesTurnAboutTheCentreOfMass)
{
    Core::SmartPtr<RigidBody> body(
        MARROW_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D(2.0f, 0.0f)), 0, nullptr, nullptr, nullptr));
    // SetPosition places the centre of mass, not the local origin. With the centre at local (2,
    // 0), the origin lands at (10 - 2, 10) = (8, 10).
    body->SetPosition(Math::Point2D(10.0f, 10.0f));
    ExpectNear(Math::TransformPoint(body->GetMatrix(), Math::Point2D(0.0f, 0.0f)), 8.0f, 10.0f);
    ExpectNear(body->GetCenterOfMass(), 10.0f, 10.0f);

    // The quarter turn swings the origin's offset from the centre, (-2, 0), round to (0, -2), so
    // the origin moves to (10, 8) while the centre stays put.
    body->SetOrientation(90.0f);
    EXPECT_FLOAT_EQ(body->GetOrientationRadians(), 1.5707963f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
    ExpectNear(Math::TransformPoint(body->GetMatrix(), Math::Point2D(0.0f, 0.0f)), 10.0f, 8.0f);
    ExpectNear(Math::TransformPoint(body->GetInverseMatrix(), Math::Point2D(10.0f, 8.0f)), 0.0f, 0.0f);
}

TEST_F(PhysicsFixture, MatrixRebuildCallsTheRightCallback)
{
    CallbackLog log;
    RigidBody both(MassProperties(1.0f, 0.0f, Math::Point2D()), 0, &OnTransform, &OnCorrection, &log);
    // The body lives on the stack, so the test holds a reference of its own: a counted pointer
    // taken and dropped during a call then cannot bring the count to zero and delete it.
    both.AddReference();
    EXPECT_EQ(both.UpdateMatrices(false), 1);
    EXPECT_EQ(both.UpdateMatrices(true), 2);
    both.SetPosition(Math::Point2D(1.0f, 1.0f));  // no callback
    EXPECT_EQ(log.transforms, 1);
    EXPECT_EQ(log.corrections, 1);

    RigidBody correctionOnly(MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, &OnCorrection, &log);
    correctionOnly.AddReference();
    // Without a transform callback, an ordinary rebuild falls back to the correction callback. The
    // shared log then stands at 2, one call from each body.
    EXPECT_EQ(correctionOnly.UpdateMatrices(false), 2);
    EXPECT_EQ(log.corrections, 2);
}

TEST_F(PhysicsFixture, BodyWithoutIntegratorsStaysPutAndTakesItsSetters)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(1.0f, 2.0f), 1.0f, 1.0f, RigidBody::NoIntegratorKind);
    EXPECT_FALSE(body->HasIntegrators());
    // At this velocity an integrated body would move 5 * 0.02 = 0.1 in the update below.
    body->SetVelocity(Math::Vector2D(5.0f, 0.0f));
    body->SetAngularVelocity(90.0f);
    body->SetOrientation(30.0f);
    const uint32_t index = engine->AddRigidBody(body);
    engine->Update(0.02f);
    ExpectNear(body->GetPosition(), 1.0f, 2.0f);
    EXPECT_NEAR(body->GetOrientation(), 30.0f, 1e-4f);

    // Its copy has no integrators either.
    const uint32_t copy = engine->CloneRigidBody(index, nullptr);
    EXPECT_FALSE(engine->GetRigidBody(copy)->HasIntegrators());
    // The reloaded body must accept a step although it has no integrators to run.
    SaveAndLoad(*body)->Integrate(0.02f);
}

// A body the class registry made (a program may hand one to a script, which
// may add it to an engine) has no integrators while its kind says Euler: its
// record loads as it was saved, a body that stays put, and writes the same
// bytes again.
TEST_F(PhysicsFixture, ABodyTheRegistryMadeLoadsWithoutIntegratorsAsItWasSaved)
{
    // The cast gives null if the registry does not know the name or makes another type, and the
    // assertion below then ends the test.
    Core::SmartPtr<RigidBody> made(dynamic_cast<RigidBody*>(Core::ClassRegistrar::CreateObject("Physics2D::RigidBody")));
    ASSERT_NE(made, nullptr);
    ASSERT_FALSE(made->HasIntegrators());
    made->SetPosition(Math::Point2D(3.0f, 4.0f));
    made->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    // AddRigidBody answers with the body's index; 0 means that it was not added.
    ASSERT_NE(engine->AddRigidBody(made), 0u);
    engine->Update(0.02f);
    ExpectNear(made->GetPosition(), 3.0f, 4.0f);

    Core::SmartPtr<RigidBody> loaded = SaveAndLoad(*made);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->HasIntegrators());
    Core::MemoryFile first;
    Core::MemoryFile second;
    // Comparing the saved bytes also covers fields that have no check of their own here.
    made->Save(first);
    loaded->Save(second);
    EXPECT_EQ(std::vector<uint8_t>(first.GetData(), first.GetData() + first.GetSize()),
              std::vector<uint8_t>(second.GetData(), second.GetData() + second.GetSize()));
    EXPECT_EQ(loaded->Integrate(0.02f), 0);
    ExpectNear(loaded->GetPosition(), 3.0f, 4.0f);
}

TEST_F(PhysicsFixture, CloneCopiesPoseAndClonesForcesAtTheirIndices)
{
    int word = 0;
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(3.0f, 4.0f));
    body->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    for (float x : {1.0f, 2.0f, 3.0f})
        body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(x, 0.0f), 0.0f)));
    const uint32_t index = engine->AddRigidBody(body);

    // The clone takes the user word given in the call, not the one of its source.
    Core::SmartPtr<RigidBody> copy = engine->GetRigidBody(engine->CloneRigidBody(index, &word));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetUserData(), &word);
    ExpectNear(copy->GetPosition(), 3.0f, 4.0f);
    ExpectNear(copy->GetVelocity(), 1.0f, 0.0f);
    // Force i was made with x = i + 1, so the vector shows that order and index are kept. Each
    // clone must be a separate object bound to the copy, or it would act on the original body.
    for (uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(copy->GetForces().GetForce(i), nullptr);
        EXPECT_NE(copy->GetForces().GetForce(i), body->GetForces().GetForce(i));
        EXPECT_EQ(copy->GetForces().GetForce(i)->GetBody(), copy.Get());
        EXPECT_FLOAT_EQ(copy->GetForces().GetForce(i)->GetVector().x, static_cast<float>(i + 1));
    }
    // No body has index 99, so the call yields 0 instead of an index.
    EXPECT_EQ(engine->CloneRigidBody(99, nullptr), 0u);
}

TEST_F(PhysicsFixture, LoadedBodyKeepsFallingUnderItsGravity)
{
    engine->SetScale(15.0f);
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 100.0f), 1.0f, 0.0f, RigidBody::HeunKind);
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    // Stepping before the save gives the integrators a state that differs from a new body's, which
    // the record has to carry over.
    for (int i = 0; i < 5; ++i)
    {
        body->ApplyForces(0.02f);
        body->Integrate(0.02f);
    }

    Core::SmartPtr<RigidBody> loaded = SaveAndLoad(*body);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetForces().GetForce(0), nullptr);
    // A force has to point at the loaded body, not at the one it was saved from, for the steps
    // below to pull the right body.
    EXPECT_EQ(loaded->GetForces().GetForce(0)->GetBody(), loaded.Get());
    EXPECT_EQ(loaded->GetForces().GetBody(), loaded.Get());
    for (int i = 0; i < 5; ++i)
    {
        // Both bodies take the same five further steps, so any state lost in the record would show
        // up as a difference between them.
        for (RigidBody* b : {body.Get(), loaded.Get()})
        {
            b->ApplyForces(0.02f);
            b->Integrate(0.02f);
        }
    }
    // Ten steps of 0.02 at 9.8 alone would reach only -1.96, so the bound also requires the scale
    // of 15 to act on gravity.
    EXPECT_LT(loaded->GetVelocity().y, -14.0f);
    EXPECT_EQ(loaded->GetPosition(), body->GetPosition());
    EXPECT_EQ(loaded->GetVelocity(), body->GetVelocity());
}

TEST_F(PhysicsFixture, SavingBodiesCarriesTheSharedMaximumAngularSpeed)
{
    Core::SmartPtr<RigidBody> first = MakeBody(Math::Point2D());
    Core::SmartPtr<RigidBody> second = MakeBody(Math::Point2D());
    Core::MemoryFile file;
    RigidBody::SetMaximumAngularSpeed(3.0f);
    file.WriteObject(first.Get());
    RigidBody::SetMaximumAngularSpeed(4.0f);
    file.WriteObject(second.Get());
    // Neither record holds 1, so the limit checked at the end can only come from reading. The
    // first record sets 3, the second then 4: the last one read wins.
    RigidBody::SetMaximumAngularSpeed(1.0f);
    Core::SmartPtr<RigidBody> a;
    Core::SmartPtr<RigidBody> b;
    Core::ReadSmartPointer(file, a);
    Core::ReadSmartPointer(file, b);
    EXPECT_FLOAT_EQ(RigidBody::GetMaximumAngularSpeed(), 4.0f);
}

// The limit clamps every body's turn: a negative one forced each body to
// spin at it, a NaN let every speed through. Neither a body's record nor the
// setter gives the bodies a limit the clamp cannot work with.
TEST_F(PhysicsFixture, AnAngularSpeedLimitTheClampCannotWorkWithIsRefusedByTheRecordAndTheSetter)
{
    constexpr float running = 2.5f;
    // A value chosen to be found again by its bytes, which locates the limit in the record without
    // relying on the layout.
    constexpr float marker = 3.25f;
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(1.0f, 2.0f));
    RigidBody::SetMaximumAngularSpeed(marker);
    Core::MemoryFile file;
    file.WriteObject(body.Get());
    const std::vector<uint8_t> record(file.GetData(), file.GetData() + file.GetSize());
    uint8_t markerBytes[sizeof(float)];
    std::memcpy(markerBytes, &marker, sizeof(marker));
    const auto at = std::search(record.begin(), record.end(), std::begin(markerBytes), std::end(markerBytes));
    ASSERT_NE(at, record.end());
    // The bytes must occur just once, or the patch below could change some other field.
    ASSERT_EQ(std::search(at + 1, record.end(), std::begin(markerBytes), std::end(markerBytes)), record.end());

    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Zero is a valid limit, and so is a very large finite one; negative, infinite and NaN values
    // are refused.
    const struct
    {
        float limit;
        bool taken;
    } cases[] = {{0.0f, true},       {1e8f, true},      {-1.0f, false},
                 {-1e8f, false},     {infinity, false}, {-infinity, false},
                 {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.limit);
        std::vector<uint8_t> bytes = record;
        std::memcpy(bytes.data() + (at - record.begin()), &c.limit, sizeof(c.limit));
        // Set before the read so that a refused record can be seen to leave the running limit as
        // it was.
        RigidBody::SetMaximumAngularSpeed(running);
        Core::MemoryFile read(bytes.data(), bytes.size());
        Core::SmartPtr<RigidBody> loaded;
        Core::ReadSmartPointer(read, loaded);
        EXPECT_EQ(!read.HasReadError(), c.taken);
        // NaN equals nothing, itself included, but as a refused case it is compared with the
        // running limit instead.
        EXPECT_EQ(RigidBody::GetMaximumAngularSpeed(), c.taken ? c.limit : running);

        RigidBody::SetMaximumAngularSpeed(running);
        RigidBody::SetMaximumAngularSpeed(c.limit);
        EXPECT_EQ(RigidBody::GetMaximumAngularSpeed(), c.taken ? c.limit : running);
    }
}

TEST_F(PhysicsFixture, BodyRecordWithWrongSizedIntegratorsGetsFreshOnes)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(5.0f, 6.0f));
    Core::MemoryFile file;
    body->Save(file);
    // Replace the velocity integrator's state count (first u32 after its class
    // name and id) by 1: the record is refused as an integrator for a body.
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    // The array's size counts the terminating zero, so one is taken off both in the search and in
    // the offset; the 4 added there skips the id.
    const char name[] = "Physics2D::ODESolverEuler";
    auto at = std::search(bytes.begin(), bytes.end(), name, name + sizeof(name) - 1);
    ASSERT_NE(at, bytes.end());
    const std::size_t countOffset = static_cast<std::size_t>(at - bytes.begin()) + sizeof(name) - 1 + 4;
    const uint32_t one = 1;
    std::memcpy(bytes.data() + countOffset, &one, 4);
    // Drop the two floats the shorter count no longer covers: the record
    // then stays readable to its end.
    bytes.erase(bytes.begin() + static_cast<long>(countOffset) + 8, bytes.begin() + static_cast<long>(countOffset) + 16);

    // Save wrote this record directly, so it is read with Load on an empty body rather than
    // through ReadSmartPointer.
    Core::MemoryFile corrupt(bytes.data(), bytes.size());
    Core::SmartPtr<RigidBody> loaded(MARROW_NEW RigidBody());
    loaded->Load(corrupt);
    // The error is reported, yet the body remains usable: it has integrators of the right size,
    // three velocity values for x, y and spin, and can take a step.
    EXPECT_TRUE(corrupt.HasReadError());
    ASSERT_TRUE(loaded->HasIntegrators());
    EXPECT_EQ(loaded->GetVelocityIntegrator()->GetState().size(), 3u);
    loaded->Integrate(0.02f);
}
