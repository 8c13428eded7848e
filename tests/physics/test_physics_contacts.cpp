/*
 * Checks how a contact turns into two solver rows, the normal in row 0 and friction along the
 * tangent in row 1, and how it follows the bodies it joins. Index 0 given to AddContact stands for
 * the world. Tests that read targets or penetration set the step and fill the rows first; after a
 * body has moved, they either update the anchors and fill the rows again or measure the
 * penetration from the displacement.
 */
#include "physics_fixture.h"

using namespace PhysicsTest;

namespace
{
Core::SmartPtr<Contact> MakeContact(const Math::Vector2D& normal, const Math::Point2D& positionA, float penetration,
                                    float restitution = 0.3f, float friction = 0.5f)
{
    return Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(0.0f, 0.0f), normal, positionA, Math::Point2D(),
                                                      penetration, restitution, friction, 1));
}

// Fills the contact's rows into a fresh solver of two rows.
void FillRows(ConstraintSolver& solver, Contact& contact)
{
    solver.Resize(2, 2);
    contact.UpdateRowCount();
    // FillRows writes into the rows handed over here, so the two calls cannot change places.
    contact.SetRows(solver.GetRows(0, 2));
    contact.FillRows();
}
} // namespace

TEST_F(PhysicsFixture, ContactNormalisesItsNormalAndTakesTheTangent)
{
    Core::SmartPtr<Contact> contact = MakeContact(Math::Vector2D(0.0f, 2.0f), Math::Point2D(), 0.0f);
    // (0, 2) has length 2 and comes back as (0, 1); the tangent is that normal turned a quarter to
    // the left, (-y, x) = (-1, 0).
    ExpectNear(contact->GetNormal(), 0.0f, 1.0f);
    ExpectNear(contact->GetTangent(), -1.0f, 0.0f);
    EXPECT_EQ(contact->GetType(), Joint::ContactType);
    EXPECT_EQ(contact->GetRowCount(), 2u);

    // A normal of length 0.0001 is expected back unscaled, not stretched to length 1.
    Core::SmartPtr<Contact> tiny = MakeContact(Math::Vector2D(0.0f, 0.0001f), Math::Point2D(), 0.0f);
    ExpectNear(tiny->GetNormal(), 0.0f, 0.0001f, 0.0f);
}

TEST_F(PhysicsFixture, ContactTargetsBounceInDynamicsAndPushOutInCorrection)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 5.0f));
    const uint32_t index = engine->AddRigidBody(body);
    body->SetVelocity(Math::Vector2D(0.0f, -10.0f));
    Core::SmartPtr<Contact> contact =
        engine->AddContact(index, 0, MakeContact(Math::Vector2D(0.0f, 1.0f), Math::Point2D(0.0f, 5.0f), 4.0f));
    ASSERT_NE(contact, nullptr);
    SetStep(1.0f / 60.0f);

    ConstraintSolver solver;
    FillRows(solver, *contact);
    // Restitution 0.3 times the approach speed 10 gives 3; the penetration of 4 plays no part in
    // this mode.
    EXPECT_FLOAT_EQ(solver.GetTarget(0), 3.0f);
    EXPECT_FLOAT_EQ(solver.GetTarget(1), 0.0f);
    // A floor of 0 and no ceiling let the normal row push the bodies apart but not pull them
    // together.
    EXPECT_FLOAT_EQ(solver.GetLowerBound(0), 0.0f);
    EXPECT_EQ(solver.GetUpperBound(0), PhysicsEngine::GetPlusInfinity());

    solver.SetMode(ConstraintSolver::CorrectionMode);
    FillRows(solver, *contact);
    // Correction asks for the speed that clears the penetration in one step: 4 / (1/60) = 240.
    EXPECT_NEAR(solver.GetTarget(0), 240.0f, 1e-3f);
    solver.SetMode(ConstraintSolver::DynamicsMode);
}

TEST_F(PhysicsFixture, NegativeFrictionKeepsItsBoundsAndLinksWithItsMagnitude)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    const uint32_t index = engine->AddRigidBody(body);
    Core::SmartPtr<Contact> contact =
        engine->AddContact(index, 0, MakeContact(Math::Vector2D(0.0f, 1.0f), Math::Point2D(), 0.0f, 0.3f, -0.5f));
    SetStep(0.02f);
    ConstraintSolver solver;
    FillRows(solver, *contact);
    // The bounds are -friction and +friction taken as given, so -0.5 puts the lower bound above
    // the upper one; the link takes the absolute value.
    EXPECT_FLOAT_EQ(solver.GetLowerBound(1), 0.5f);
    EXPECT_FLOAT_EQ(solver.GetUpperBound(1), -0.5f);
    EXPECT_EQ(solver.GetLink(1).normalRow, 0);
    EXPECT_FLOAT_EQ(solver.GetLink(1).coefficient, 0.5f);
}

TEST_F(PhysicsFixture, ContactFollowsItsBodiesByDisplacement)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(1.0f, 1.0f));
    const uint32_t index = engine->AddRigidBody(body);
    Core::SmartPtr<Contact> contact = engine->AddContact(
        index, 0,
        Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(1.0f, 0.0f), Math::Vector2D(0.0f, 1.0f),
                                                   Math::Point2D(1.0f, 1.0f), Math::Point2D(9.0f, 9.0f), 0.5f, 0.3f,
                                                   0.5f, 1)));
    // A fresh contact whose bodies have not moved has no separation to measure.
    SetStep(0.02f);
    ConstraintSolver solver;
    FillRows(solver, *contact);
    // The result is measured, so the 0.5 given at construction does not show.
    EXPECT_EQ(contact->UpdatePenetration(), 0.0f);
    EXPECT_EQ(contact->GetPositionB(), Math::Point2D(0.0f, 0.0f));  // the world's side

    body->SetPosition(Math::Point2D(4.0f, 1.0f));
    contact->UpdateAnchors();
    FillRows(solver, *contact);
    // The body moved by 3 along x and carried its point from (1, 0) to (4, 0); the world's point
    // stayed.
    ExpectNear(contact->GetWorldPoint1(), 4.0f, 0.0f);
    ExpectNear(contact->GetWorldPoint2(), 1.0f, 0.0f);
}

TEST_F(PhysicsFixture, PenetrationIsZeroOnceThePointsCrossOrSlideApart)
{
    struct Case
    {
        const char* name;
        Math::Point2D moveTo;
        float expected;
    };
    // The body's point starts 1 below the world's along the normal (0, 1)
    // at (0, -1) against (0, 0): separation then is (0, 1).
    const Case cases[] = {
        {"still penetrating", Math::Point2D(0.0f, -0.5f), 0.5f},
        {"crossed over", Math::Point2D(0.0f, 2.0f), 0.0f},
        {"at right angles", Math::Point2D(-5.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine->Reset();
        Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 0.0f));
        const uint32_t index = engine->AddRigidBody(body);
        // Impact recorded at (0, 1): the body has since sunk by 1.
        Core::SmartPtr<Contact> contact = engine->AddContact(
            index, 0,
            Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f),
                                                       Math::Point2D(0.0f, 1.0f), Math::Point2D(), 1.0f, 0.3f, 0.5f, 1)));
        SetStep(0.02f);
        ConstraintSolver solver;
        FillRows(solver, *contact);
        // Move so that the body's carried point (1 below its centre) lands at moveTo.
        body->SetPosition(Math::Point2D(c.moveTo.x, c.moveTo.y + 1.0f));
        // Separation is the world's point minus the body's: (0, 0.5) still runs along the starting
        // (0, 1) and counts 0.5, (0, -2) runs against it and (5, 0) is perpendicular, so both give
        // 0.
        EXPECT_NEAR(contact->UpdatePenetration(), c.expected, 1e-5f);
    }
}
