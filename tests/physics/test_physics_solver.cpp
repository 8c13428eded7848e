/*
 * Drives a ConstraintSolver by hand on one or two bodies' worth of rows and compares the
 * multipliers and accelerations it leaves with values worked out beforehand. A test sizes the
 * solver, which also gives the free body and the world their slots in the acceleration array, then
 * fills any rows and links and calls Solve. That order matters, because resizing clears targets,
 * bounds and links. The free body accelerates by exactly the multiplier along x and the step is
 * 0.02, so from rest a velocity v needs a multiplier of 50 * v.
 */
#include "physics_fixture.h"

using namespace PhysicsTest;

namespace
{
// The largest finite float, used as "no bound"; unlike a true infinity it gives 0 and not NaN when
// multiplied by 0.
constexpr float Infinity = 3.4028235e38f;

// A solver over one free body (slot 0) and the world (slot 1).
class SolverFixture : public PhysicsFixture
{
protected:
    SolverFixture() : body(MakeBody(Math::Point2D())) { SetStep(0.02f); }

    // Fetches the acceleration slots after Resize, so that the bodies point into the arrays as
    // they are now sized. Call it before Row or GetLink.
    void Size(uint32_t rows)
    {
        solver.Resize(rows, 2);
        body->SetConstraintAcceleration(solver.GetAcceleration(0));
        engine->GetOwnStaticBody()->SetConstraintAcceleration(solver.GetAcceleration(1));
        for (uint32_t r = 0; r < rows; ++r)
        {
            solver.GetLink(r).body1 = body;
            solver.GetLink(r).body2 = engine->GetOwnStaticBody();
        }
    }

    // Fills one row but leaves its link and softness alone. The first three jacobian entries act
    // on body1, the last three on body2.
    void Row(uint32_t r, const float (&jacobian)[6], float target, float lower, float upper)
    {
        ConstraintRows rows = solver.GetRows(r, 1);
        for (int k = 0; k < 6; ++k)
            rows.jacobian[k] = jacobian[k];
        rows.target[0] = target;
        rows.lowerBound[0] = lower;
        rows.upperBound[0] = upper;
    }

    // The solver member dies before the base fixture does, so the world must let go of its slot
    // here or it would keep a pointer into freed memory.
    ~SolverFixture() override { engine->GetOwnStaticBody()->SetConstraintAcceleration(nullptr); }

    Core::SmartPtr<RigidBody> body;
    ConstraintSolver solver;
};

const float alongX[6] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
const float alongY[6] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

TEST_F(SolverFixture, OneRowReachesItsTargetVelocity)
{
    Size(1);
    Row(0, alongX, 2.0f, -Infinity, Infinity);
    solver.Solve();
    // From rest, 2 / 0.02 = 100; integrating that over one step of 0.02 gives back the velocity 2.
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 100.0f);
    EXPECT_FLOAT_EQ(solver.GetAcceleration(0)[0], 100.0f);
    body->Integrate(0.02f);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 2.0f);
    // The world takes no acceleration.
    EXPECT_EQ(solver.GetAcceleration(1)[0], 0.0f);
}

TEST_F(SolverFixture, BoundsClampTheMultiplier)
{
    struct Case
    {
        float target, lower, upper, multiplier;
    };
    const Case cases[] = {
        {-2.0f, 0.0f, Infinity, 0.0f},   // a contact may only push
        {2.0f, -Infinity, 30.0f, 30.0f},
        {2.0f, -Infinity, 100.0f, 100.0f}, // equal to a bound: not clamped
    };
    for (const Case& c : cases)
    {
        // Sizing again keeps the last case's multiplier, but with warm starting off Solve begins
        // from zero, so the cases do not affect one another.
        Size(1);
        Row(0, alongX, c.target, c.lower, c.upper);
        solver.Solve();
        EXPECT_FLOAT_EQ(solver.GetMultiplier(0), c.multiplier);
        EXPECT_FLOAT_EQ(solver.GetAcceleration(0)[0], c.multiplier);
    }
}

TEST_F(SolverFixture, FrictionRowFollowsItsNormalRowWithinTheSweep)
{
    struct Case
    {
        float normalTarget, frictionMultiplier;
    };
    // Normal multiplier 50 * 0.8 = 40 bounds friction to 20; a separating
    // normal row (multiplier 0) allows no friction at all.
    const Case cases[] = {{0.8f, 20.0f}, {-0.8f, 0.0f}};
    for (const Case& c : cases)
    {
        Size(2);
        Row(0, alongY, c.normalTarget, 0.0f, Infinity);
        // Unbounded, this row would reach 10 * 50 = 500. The link below replaces these bounds with
        // plus and minus 0.5 times the normal multiplier, so 40 gives 20.
        Row(1, alongX, 10.0f, -Infinity, Infinity);
        solver.GetLink(1).normalRow = 0;
        solver.GetLink(1).coefficient = 0.5f;
        solver.Solve();
        EXPECT_FLOAT_EQ(solver.GetMultiplier(1), c.frictionMultiplier);
        EXPECT_FLOAT_EQ(solver.GetUpperBound(1), c.frictionMultiplier);
        EXPECT_FLOAT_EQ(solver.GetLowerBound(1), -c.frictionMultiplier);
    }
}

TEST_F(SolverFixture, WithoutSweepsALinkedRowKeepsItsBounds)
{
    Size(2);
    // Linked bounds are worked out during a sweep; with none, the -3 and 7 written below must
    // survive Solve.
    solver.SetIterations(0);
    Row(0, alongY, 0.8f, 0.0f, Infinity);
    Row(1, alongX, 10.0f, -3.0f, 7.0f);
    solver.GetLink(1).normalRow = 0;
    solver.GetLink(1).coefficient = 0.5f;
    solver.Solve();
    EXPECT_EQ(solver.GetLowerBound(1), -3.0f);
    EXPECT_EQ(solver.GetUpperBound(1), 7.0f);
}

TEST_F(SolverFixture, WarmStartBeginsFromNineTenthsOfTheLastMultiplier)
{
    Size(1);
    solver.SetWarmStart(true);
    solver.SetIterations(0);
    Row(0, alongX, 0.0f, -Infinity, Infinity);
    solver.SetMultiplier(0, 10.0f);
    // No sweep runs to pull the row back to its target of 0, so the starting value itself shows:
    // 10 * 0.9 = 9, already applied to the acceleration.
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 9.0f);
    EXPECT_FLOAT_EQ(solver.GetAcceleration(0)[0], 9.0f);

    solver.SetWarmStart(false);
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
}

TEST_F(SolverFixture, ResizeKeepsMultipliersUnlessTheArraysGrow)
{
    Size(8);
    for (uint32_t r = 0; r < 8; ++r)
        solver.SetMultiplier(r, 5.0f);
    Row(4, alongX, 3.0f, -1.0f, 1.0f);

    // Shrinking from 8 to 5 keeps the capacity, so row 4 loses its target, bounds and link but not
    // its multiplier. Growing to 12 exceeds the capacity and zeroes them all.
    Size(5);
    EXPECT_EQ(solver.GetRowCapacity(), 8u);
    EXPECT_EQ(solver.GetTarget(4), 0.0f);
    EXPECT_EQ(solver.GetLowerBound(4), 0.0f);
    EXPECT_EQ(solver.GetLink(4).normalRow, -1);
    EXPECT_EQ(solver.GetMultiplier(4), 5.0f);

    Size(12);
    EXPECT_EQ(solver.GetRowCapacity(), 12u);
    for (uint32_t r = 0; r < 12; ++r)
        EXPECT_EQ(solver.GetMultiplier(r), 0.0f);
}

TEST_F(SolverFixture, NoRowsLeaveTheAccelerationsAtZero)
{
    Size(0);
    solver.Solve();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(solver.GetAcceleration(0)[k], 0.0f);
}

TEST_F(SolverFixture, SoftRowGivesWay)
{
    // Softness adds to the row's effective mass: the row reaches only part
    // of its target.
    Size(1);
    Row(0, alongX, 2.0f, -Infinity, Infinity);
    solver.GetRows(0, 1).softness[0] = 0.02f;  // times inverse step 50: 1
    solver.Solve();
    // The rigid row needs 100; the added 1 doubles the divisor from 1 to 2, leaving 100 / 2 = 50.
    EXPECT_NEAR(solver.GetAcceleration(0)[0], 50.0f, 1e-3f);
}
