/*
 * Checks joints both by the numbers they hand the solver and by the motion they produce. The row
 * tests attach a joint, set the step and let FillRows write its constraint rows into a separate
 * solver, so bounds, targets and softness can be compared with worked values before anything is
 * solved. The motion tests run the engine itself and judge the joint by where its bodies end up.
 * The last tests take joints from a saved record or from the class registry, where the row count
 * must agree with the rows the joint can fill. Bodies are named by the index AddRigidBody returns,
 * with 0 for the world.
 */
#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_GravityForce.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"
#include "Core_ClassRegistrar.h"

#include <algorithm>
#include <cstring>

using namespace PhysicsTest;

namespace
{

// The joint's rows as FillRows writes them, in a solver of its own.
void FillRows(ConstraintSolver& solver, Joint& joint)
{
    // The count must be settled first, because both the solver's size and the range of rows handed
    // to the joint come from it.
    joint.UpdateRowCount();
    solver.Resize(joint.GetRowsThisPass(), 2);
    joint.SetRows(solver.GetRows(0, joint.GetRowsThisPass()));
    joint.FillRows();
    // The rows belong to the caller's solver, so the joint is given an empty set again and keeps
    // no view of them once that solver is gone.
    joint.SetRows(ConstraintRows());
}

// The limit comes before stiffness and damping here, while the constructor takes it after them.
// The axis is fixed to x, so row 0 deals with the x direction and row 1 with y.
Core::SmartPtr<JointNail> Nail(const Math::Point2D& at, float limit, float stiffness = 0.0f, float damping = 0.0f,
                               float errorReduction = 0.2f)
{
    return Core::SmartPtr<JointNail>(
        MARROW_NEW JointNail(at, Math::Vector2D(1.0f, 0.0f), stiffness, damping, limit, errorReduction));
}
} // namespace

// A nail has two rows for its point and gains a third when the angle comes close to the limit of
// 30 degrees: 0.005 short of it is close enough, 0.02 short is not. The third row can push only
// one way, so its bounds are 0 to infinity at the upper limit and minus infinity to 0 at the lower
// one.
TEST_F(PhysicsFixture, NailAngleLimitRowAppearsNearTheLimit)
{
    struct Case
    {
        float angle;       // body 2's orientation, body 1 at 0
        uint32_t rows;
        // The error is the angle minus the limit it is near, in degrees: 29.995 - 30 = -0.005 at
        // the upper end, -29.995 + 30 = 0.005 at the lower.
        float lower, upper, error;
    };
    const float inf = PhysicsEngine::GetPlusInfinity();
    const Case cases[] = {
        {29.995f, 3, 0.0f, inf, -0.005f},
        {29.98f, 2, 0.0f, 0.0f, 0.0f},
        {-29.995f, 3, -inf, 0.0f, 0.005f},
        {370.0f, 2, 0.0f, 0.0f, 0.0f},   // wrapped to 10
        {-389.995f, 3, -inf, 0.0f, 0.005f},  // wrapped to -29.995
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        engine->Reset();
        const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
        const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
        Core::SmartPtr<JointNail> nail = Nail(Math::Point2D(), 30.0f, 0.0f, 0.0f, 1.0f);
        engine->AddJoint(a, b, nail);
        // Turned only after the joint is attached, so the nail took its reference with both bodies
        // at 0 and the relative angle is exactly the case's.
        engine->GetRigidBody(b)->SetOrientation(c.angle);
        SetStep(0.02f);
        ConstraintSolver solver;
        FillRows(solver, *nail);
        ASSERT_EQ(nail->GetRowsThisPass(), c.rows);
        // With two rows the solver has no row 2 to read.
        if (c.rows < 3)
            continue;
        EXPECT_EQ(solver.GetLowerBound(2), c.lower);
        EXPECT_EQ(solver.GetUpperBound(2), c.upper);
        // One step of 0.02 gives the factor 50, and the error reduction of 1 asks for the whole
        // error at once: 50 * -0.005 degrees is -0.25 degrees per second, about -0.0044 rad/s. The
        // tolerance leaves room for the float rounding of angles near 390.
        EXPECT_NEAR(solver.GetTarget(2), 50.0f * c.error * RigidBody::RadiansPerDegree, 1e-4f);
    }
}

// With a limit of 0 the body sits on both ends of its range at once. The row then takes the bounds
// of the lower end, and as the error is 0 its target is 0 whatever the error reduction.
TEST_F(PhysicsFixture, NailWithLimitZeroAlwaysHasItsThirdRow)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
    Core::SmartPtr<JointNail> nail = Nail(Math::Point2D(), 0.0f);
    engine->AddJoint(a, 0, nail);
    SetStep(0.02f);
    ConstraintSolver solver;
    FillRows(solver, *nail);
    ASSERT_EQ(nail->GetRowsThisPass(), 3u);
    EXPECT_EQ(solver.GetLowerBound(2), -PhysicsEngine::GetPlusInfinity());
    EXPECT_EQ(solver.GetUpperBound(2), 0.0f);
    EXPECT_EQ(solver.GetTarget(2), 0.0f);
}

// Stiffness and damping soften row 0 only; row 1 stays rigid and follows the error reduction. Both
// nails are anchored while the bodies coincide, so the later move leaves an error of 3 in row 0
// and 4 in row 1.
TEST_F(PhysicsFixture, NailSpringAndRigidRowsWriteTheirTargets)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f)));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f)));
    Core::SmartPtr<JointNail> spring = Nail(Math::Point2D(), 360.0f, 100.0f, 10.0f, 0.0f);
    Core::SmartPtr<JointNail> rigid = Nail(Math::Point2D(), 360.0f, 0.0f, 0.0f, 0.0f);
    engine->AddJoint(a, b, spring);
    engine->AddJoint(a, b, rigid);
    engine->GetRigidBody(b)->SetPosition(Math::Point2D(3.0f, 4.0f));  // pulls the anchors apart
    SetStep(0.02f);

    ConstraintSolver solver;
    FillRows(solver, *spring);
    // The softness is 1 / (stiffness * step + damping) = 1 / (100 * 0.02 + 10) = 1/12.
    EXPECT_NEAR(solver.GetSoftness(0), 1.0f / 12.0f, 1e-6f);
    // The spring corrects the share 2/12 of its error, stiffness * step over the same sum: 3 * 50
    // * 2/12 = 25.
    EXPECT_NEAR(solver.GetTarget(0), 3.0f * 50.0f * 2.0f / 12.0f, 1e-4f);
    EXPECT_EQ(solver.GetTarget(1), 0.0f);  // error reduction 0

    FillRows(solver, *rigid);
    EXPECT_EQ(solver.GetTarget(0), 0.0f);
    EXPECT_EQ(solver.GetTarget(1), 0.0f);
    EXPECT_EQ(solver.GetSoftness(0), 0.0f);
}

// The bob starts level with the nail, 30 units to its side, and swings down under gravity for 120
// frames while its distance must stay within half a unit of 30.
TEST_F(PhysicsFixture, PendulumNailHoldsItsBobOnTheCircle)
{
    engine->SetScale(15.0f);
    engine->SetAccuracy(200);
    const uint32_t bob = engine->AddRigidBody(MakeBody(Math::Point2D(30.0f, 0.0f), 1.0f, 1.0f));
    AddGravity(*engine->GetRigidBody(bob));
    engine->AddJoint(0, bob, Nail(Math::Point2D(0.0f, 0.0f), 360.0f));
    float lowest = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        RunFrames(*engine, 1);
        // The nail is at the origin, so the bob's position is also the arm from the nail.
        const Math::Vector2D arm = engine->GetRigidBody(bob)->GetPosition();
        EXPECT_NEAR(arm.GetLength(), 30.0f, 0.5f);
        // Keeps the lowest point of the swing, since a bob that never moved would also stay at
        // distance 30.
        lowest = std::min(lowest, arm.y);
    }
    EXPECT_LT(lowest, -25.0f);  // it really swung
}

TEST_F(PhysicsFixture, FixedJointCarriesItsPartner)
{
    // The constructor clamps the error reduction to the range 0 to 1; a joint made by Create
    // starts with 0.7.
    EXPECT_FLOAT_EQ(JointFixed(1.5f).GetErrorReduction(), 1.0f);
    EXPECT_FLOAT_EQ(JointFixed(-0.2f).GetErrorReduction(), 0.0f);
    Core::SmartPtr<Core::Object> made(JointFixed::Create());
    EXPECT_FLOAT_EQ(dynamic_cast<JointFixed&>(*made).GetErrorReduction(), 0.7f);

    engine->SetScale(15.0f);
    engine->SetAccuracy(200);
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f), 1.0f, 10.0f));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(4.0f, 3.0f), 1.0f, 10.0f));
    engine->AddJoint(a, b, Core::SmartPtr<Joint>(MARROW_NEW JointFixed(0.7f)));
    AddGravity(*engine->GetRigidBody(a));
    AddGravity(*engine->GetRigidBody(b));
    engine->SetRigidBodyVelocity(a, Math::Vector2D(1.0f, 0.0f));
    // Pushing a alone sets the pair spinning; b keeps its place in a's frame.
    for (int i = 0; i < 60; ++i)
    {
        RunFrames(*engine, 1);
        RigidBody* first = engine->GetRigidBody(a).Get();
        RigidBody* second = engine->GetRigidBody(b).Get();
        const Math::Vector2D offset = second->GetPosition() - first->GetPosition();
        // The offset at the start was (4, 3), so turning it by the first body's rotation tells
        // where the second must be now. After a quarter turn anticlockwise, for example, that is
        // (-3, 4).
        const Math::Vector2D expected = Math::TransformVector(first->GetRotationMatrix(), Math::Vector2D(4.0f, 3.0f));
        ExpectNear(offset, expected.x, expected.y, 0.05f);
        EXPECT_NEAR(second->GetOrientation() - first->GetOrientation(), 0.0f, 0.2f);
    }
    EXPECT_GT(std::fabs(engine->GetRigidBody(a)->GetOrientation()), 5.0f);  // it did turn
    EXPECT_LT(engine->GetRigidBody(b)->GetPosition().y, -30.0f);            // and fell
}

TEST_F(PhysicsFixture, SliderLetsItsBodyMoveOnlyAlongTheAxis)
{
    // The sideways row acts at the midpoint between the two centres, so the
    // car is kept within a few units of the rail.
    engine->SetScale(15.0f);
    engine->SetAccuracy(200);
    // A mass of 0 means an inverse mass of 0, so the rail stays put and the joint has to carry the
    // car's weight.
    const uint32_t rail = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f), 0.0f, 0.0f));
    const uint32_t car = engine->AddRigidBody(MakeBody(Math::Point2D(-2.0f, 1.0f), 1.0f, 1.0f));
    Core::SmartPtr<JointSlider> slider(MARROW_NEW JointSlider(Math::Vector2D(1.0f, 0.0f), 0.2f));
    engine->AddJoint(rail, car, slider);
    AddGravity(*engine->GetRigidBody(car));
    engine->SetRigidBodyVelocity(car, Math::Vector2D(0.25f, 0.0f));
    RunFrames(*engine, 30);
    RigidBody* body = engine->GetRigidBody(car).Get();
    EXPECT_NEAR(body->GetPosition().y, 1.0f, 0.01f);
    // The engine multiplies the velocity by the scale: 0.25 * 15 = 3.75 units per second, which
    // over 30 frames, half a second, is 1.875, and -2 + 1.875 = -0.125.
    EXPECT_NEAR(body->GetPosition().x, -0.125f, 0.01f);

    // Anchored again to the world when the rail leaves: the axis stays the
    // sliding direction, not its normal.
    ASSERT_TRUE(engine->RemoveRigidBody(rail));
    ExpectNear(slider->GetLocalAxis(), 1.0f, 0.0f, 1e-5f);
    RunFrames(*engine, 30);
    EXPECT_NEAR(body->GetPosition().y, 1.0f, 0.01f);
    // Another half second at the same speed adds 1.875 again, so neither the loss of the rail nor
    // the new anchoring may have slowed the car.
    EXPECT_NEAR(body->GetPosition().x, 1.75f, 0.01f);
}

// The motor has one row: its target is the wanted speed and its bounds are the torque in both
// directions. The other side is the world, so the relative spin is the wheel's own.
TEST_F(PhysicsFixture, AngularMotorDrivesTheRelativeSpinWithinItsTorque)
{
    const uint32_t wheel = engine->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
    Core::SmartPtr<JointAngularMotor> motor(MARROW_NEW JointAngularMotor(3.0f, 5.0f));
    engine->AddJoint(wheel, 0, motor);
    SetStep(0.02f);
    ConstraintSolver solver;
    FillRows(solver, *motor);
    ASSERT_EQ(motor->GetRowsThisPass(), 1u);
    EXPECT_EQ(solver.GetTarget(0), 3.0f);
    EXPECT_EQ(solver.GetLowerBound(0), -5.0f);
    EXPECT_EQ(solver.GetUpperBound(0), 5.0f);

    // Torque 5 on inertia 1 for one step of 0.02 gives 0.1 rad/s; in 40 steps 3.
    std::vector<float> speeds;
    // The speed of 3 is reached after about 30 steps; the remaining ten show that the motor holds
    // it and does not overshoot.
    for (int i = 0; i < 40; ++i)
    {
        engine->Update(0.02f);
        speeds.push_back(engine->GetRigidBody(wheel)->GetAngularVelocityRadians());
    }
    EXPECT_NEAR(speeds[0], 0.1f, 1e-5f);
    EXPECT_NEAR(speeds.back(), 3.0f, 1e-3f);
}

TEST_F(PhysicsFixture, JointRecordsRoundTripAndRefuseOversizedRowCounts)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(1.0f, 2.0f)));
    Core::SmartPtr<JointNail> nail = Nail(Math::Point2D(1.0f, 2.0f), 45.0f, 5.0f, 1.0f);
    engine->AddJoint(a, 0, nail);
    // The flag is process-wide. It is 1 only while the record is written and 0 again before
    // reading, so finding 1 after the load proves that the record brought it.
    ConstraintSolver::SetCorrectionFlag(1);
    Core::MemoryFile file;
    file.WriteObject(nail.Get());
    ConstraintSolver::SetCorrectionFlag(0);

    Core::SmartPtr<JointNail> loaded;
    Core::ReadSmartPointer(file, loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ConstraintSolver::GetCorrectionFlag(), 1);  // carried by the record
    ConstraintSolver::SetCorrectionFlag(0);
    EXPECT_EQ(loaded->GetRowCount(), 2u);
    ExpectNear(loaded->GetLocalAnchor1(), nail->GetLocalAnchor1().x, nail->GetLocalAnchor1().y);
    // The body travels with the joint, so the loaded nail has a first body at the saved position.
    ASSERT_NE(loaded->GetBody1(), nullptr);
    ExpectNear(loaded->GetBody1()->GetPosition(), 1.0f, 2.0f);

    // The row count sizes the solver: a count the kind cannot fill is refused.
    Core::MemoryFile record;
    nail->Save(record);
    std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetSize());
    const uint32_t huge = 1u << 30;
    // The row count is the four bytes after the four-byte type. Only these are overwritten, so the
    // rest of the record stays valid and the count alone must cause the read error.
    std::memcpy(bytes.data() + 4, &huge, 4);  // after the type
    Core::MemoryFile damaged(bytes.data(), bytes.size());
    Core::SmartPtr<JointNail> refused(MARROW_NEW JointNail());
    refused->Load(damaged);
    EXPECT_TRUE(damaged.HasReadError());
    EXPECT_LE(refused->GetRowCount(), refused->GetMaximumRowCount());
}

TEST_F(PhysicsFixture, FactoryMadeJointsWriteNoRowsTheyDoNotHave)
{
    // A nail from the class registry has no rows until a record gives them;
    // it must not write past the rows it was handed.
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
    Core::SmartPtr<Joint> bare(dynamic_cast<Joint*>(Core::ClassRegistrar::CreateObject("Physics2D::JointNail")));
    ASSERT_NE(bare, nullptr);
    engine->AddJoint(a, 0, bare);
    // A second joint gives the solver a row that is not the nail's, so the pass has more room than
    // the nail may use.
    engine->AddJoint(a, 0, Core::SmartPtr<Joint>(MARROW_NEW JointAngularMotor(1.0f, 1.0f)));
    RunFrames(*engine, 3);
    EXPECT_EQ(bare->GetRowsThisPass(), 1u);  // the limit row only
}
