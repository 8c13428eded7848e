/*
 * Drives the engine through its Lua entries and checks both what the script gets back and what
 * changed on the C++ side. Run executes a chunk and returns the error text, empty when it
 * succeeded, while Number evaluates an expression as a number. Objects made in C++ reach the
 * script as globals through SetGlobal, and the tests then look at those same objects directly.
 * Much of the checking is about refusal: depending on the entry a bad call returns nothing, nil or
 * 0, and the state must be as it was before.
 */
#include "physics_fixture.h"

#include "Physics_ConstantForce.h"
#include "Physics_JointNail.h"

#include <lua.hpp>

#include <string>

using namespace PhysicsTest;

namespace
{
using ScriptFixture = PhysicsScriptFixture;
} // namespace

// A call that lacks an argument or has one of the wrong type raises no error and changes nothing.
TEST_F(ScriptFixture, EntriesWithMissingArgumentsReturnNothing)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    const uint32_t index = engine->AddRigidBody(body);
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f)));
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(2.0f, 0.0f), 0.0f)));
    SetGlobal("body", body.Get());

    // select('#', ...) counts the returned values, which tells no result at all (0) from a
    // returned nil (1).
    EXPECT_EQ(Number("select('#', engine:RemoveRigidBodyForce(" + std::to_string(index) + "))"), 0.0);
    EXPECT_NE(body->GetForces().GetForce(0), nullptr);
    EXPECT_EQ(Number("engine:RemoveAllRigidBodyForces(" + std::to_string(index) + ")"), 1.0);
    EXPECT_EQ(body->GetForces().GetForce(0), nullptr);

    EXPECT_EQ(Number("select('#', engine:AddJoint(1, 2))"), 0.0);
    EXPECT_EQ(Number("select('#', body:SetVelocity(5))"), 0.0);
    ExpectNear(body->GetVelocity(), 0.0f, 0.0f);
    // The body's own entry stores the vector as given, unlike the engine's SetRigidBodyVelocity,
    // which multiplies by the scale.
    EXPECT_EQ(Run("body:SetVelocity({X = 3, Y = 4})"), "");
    ExpectNear(body->GetVelocity(), 3.0f, 4.0f);
}

// The entries that change the engine's table and lists answer what they
// did, or nil when they refused and changed nothing.
TEST_F(ScriptFixture, TableEntriesAnswerNilWhenTheyRefuse)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    Core::SmartPtr<Joint> nail(MARROW_NEW JointNail());
    Core::SmartPtr<Contact> contact(MARROW_NEW Contact());
    SetGlobal("body", body.Get());
    SetGlobal("nail", nail.Get());
    SetGlobal("contact", contact.Get());
    struct Case
    {
        const char* call;
        const char* answer;
    };
    // The cases run in order on one engine and build on each other: RemoveRigidBody(1) is nil
    // while the table is empty, true once the body is in and nil again afterwards. Removing the
    // body also drops its contact, so the last RemoveContact finds nothing, but the joint stays in
    // the list and can still be removed. Where the value of a successful answer does not matter,
    // the case only compares it with nil.
    const Case cases[] = {
        {"engine:AddJoint(5, 6, nail)", "nil"},
        {"engine:AddContact(0, 0, contact)", "nil"},
        {"engine:RemoveJoint(nail)", "nil"},
        {"engine:RemoveContact(contact)", "nil"},
        {"engine:RemoveRigidBody(1)", "nil"},
        {"engine:AddRigidBody(engine:GetStaticBody())", "nil"},
        {"engine:AddRigidBody(body)", "1"},
        {"engine:AddRigidBody(body)", "nil"},
        {"engine:AddRigidBody(engine:GetRigidBody(1))", "nil"},
        {"engine:AddJoint(1, 1, nail) ~= nil", "true"},
        {"engine:AddJoint(1, 0, nail)", "nil"},
        {"engine:AddContact(1, 0, contact) ~= nil", "true"},
        {"engine:AddContact(0, 1, contact)", "nil"},
        {"engine:RemoveRigidBody(1)", "true"},
        {"engine:RemoveRigidBody(1)", "nil"},
        {"engine:RemoveJoint(nail)", "true"},
        {"engine:RemoveContact(contact)", "nil"},
    };
    for (const Case& c : cases)
    {
        // tostring puts nil, booleans and numbers into one form that can be compared with the
        // expected text.
        EXPECT_EQ(Run(std::string("result = tostring(") + c.call + ")"), "");
        lua_getglobal(state, "result");
        EXPECT_STREQ(lua_tostring(state, -1), c.answer) << c.call;
        // Popped only after the comparison, because the pointer from lua_tostring is good only
        // while the value is on the stack.
        lua_pop(state, 1);
    }
    // When its body left, the nail was tied to the engine's static body at both ends, since both
    // had been on body 1.
    EXPECT_EQ(nail->GetBody1(), engine->GetOwnStaticBody());
    EXPECT_EQ(nail->GetBody2(), engine->GetOwnStaticBody());
    EXPECT_TRUE(engine->GetJoints().Empty());
    EXPECT_TRUE(engine->GetContacts().empty());
}

// The scale and the maximum step are process-wide: one NaN or infinity would
// reach every body of every later game. A pass takes a finite step forward.
TEST_F(ScriptFixture, ProcessWideValuesAndPassesTakeNoNonFiniteNumber)
{
    engine->SetScale(15.0f);
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(1.0f, 2.0f));
    engine->AddRigidBody(body);
    body->SetVelocity(Math::Vector2D(3.0f, 0.0f));
    // One good pass sets the simulation step to 0.01 and moves the body, giving the values that
    // the refused calls below must leave alone.
    engine->Update(0.01f);
    const Math::Point2D moved = body->GetPosition();
    // In Lua these are NaN, plus infinity, minus infinity and an ordinary negative number.
    for (const char* value : {"0/0", "1/0", "-1/0", "-0.5"})
    {
        SCOPED_TRACE(value);
        const std::string v(value);
        EXPECT_EQ(Run("engine:SetScale(" + v + ") engine:SetMaximumSimulationStep(" + v + ") engine:Update(" + v +
                      ") engine:PostCollisionUpdate(" + v + ")"),
                  "");
        // The scale refuses only what is not finite, so -0.5 is taken; the maximum step and both
        // passes refuse the negative number too. The scale is set back to 15 for the next value.
        EXPECT_FLOAT_EQ(PhysicsEngine::GetScale(), v == "-0.5" ? -0.5f : 15.0f);
        engine->SetScale(15.0f);
        EXPECT_FLOAT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
        EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationStep(), 0.01f);
        // The body still has a velocity, so any pass that ran would have moved it.
        EXPECT_EQ(body->GetPosition(), moved);
    }
}

// The vector entries take what a script makes (a table with X and Y), as
// well as a vector userdata; anything else, or a body that is not there, is
// refused and the script's table is left as it was.
TEST_F(ScriptFixture, VectorEntriesTakeTheTablesScriptsMake)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(1.0f, 2.0f));
    ASSERT_EQ(engine->AddRigidBody(body), 1u);
    EXPECT_EQ(Run("set = engine:SetRigidBodyVelocity(1, {X = 3, Y = -4}) "
                  "velocity = {X = 0, Y = 0} got = engine:GetRigidBodyVelocity(1, velocity) "
                  "centre = {} found = engine:GetRigidBodyCenterOfMass(1, centre)"),
              "");
    // Each of the three calls answers 1 when it succeeds.
    EXPECT_EQ(Number("set + got + found"), 3.0);
    // The engine's entry stores the velocity times the scale and the getter divides it out again,
    // so the script reads back 3 and -4. The centre of mass is not scaled, and its X and Y are
    // written even into an empty table.
    ExpectNear(body->GetVelocity(), 3.0f * PhysicsEngine::GetScale(), -4.0f * PhysicsEngine::GetScale());
    EXPECT_NEAR(Number("velocity.X"), 3.0, 1e-5);
    EXPECT_NEAR(Number("velocity.Y"), -4.0, 1e-5);
    EXPECT_EQ(Number("centre.X"), 1.0);
    EXPECT_EQ(Number("centre.Y"), 2.0);

    // The refusals cover a value that is no vector and an index with no body, for setting as well
    // as getting.
    for (const char* refused : {"engine:SetRigidBodyVelocity(1, 5)", "engine:SetRigidBodyVelocity(9, {X = 1, Y = 1})",
                                "engine:GetRigidBodyVelocity(1, 'v')", "engine:GetRigidBodyVelocity(9, kept)",
                                "engine:GetRigidBodyCenterOfMass(1, nil)", "engine:GetRigidBodyCenterOfMass(9, kept)"})
    {
        EXPECT_EQ(Run("kept = {X = 7, Y = 8} answer = " + std::string(refused)), "");
        EXPECT_EQ(Number("answer"), 0.0) << refused;
        // Both fields are checked in one number: 7 * 10 + 8 = 78 only if neither was touched.
        EXPECT_EQ(Number("kept.X * 10 + kept.Y"), 78.0) << refused;
    }
    ExpectNear(body->GetVelocity(), 3.0f * PhysicsEngine::GetScale(), -4.0f * PhysicsEngine::GetScale());
}

// The fraction is cut off before the range is applied: 12.7 gives 12, not 13, and 3.9 becomes 3
// and is then raised to 10. Values above 10000 come down to it.
TEST_F(ScriptFixture, AccuracyIsTruncatedAndKeptFromTenToTenThousand)
{
    struct Case
    {
        const char* value;
        uint32_t iterations;
    };
    for (const Case& c : {Case{"3.9", 10}, Case{"12.7", 12}, Case{"-5", 10}, Case{"10000", 10000},
                          Case{"10001", 10000}, Case{"2000000000", 10000}, Case{"9", 10}})
    {
        EXPECT_EQ(Run(std::string("engine:SetAccuracy(") + c.value + ")"), "");
        EXPECT_EQ(engine->GetAccuracy(), c.iterations);
    }
    // The last case, 9, was raised to 10, and the script reads that stored value.
    EXPECT_EQ(Number("engine:GetAccuracy()"), 10.0);
    // The unchecked entries let the script library report a bad argument.
    EXPECT_NE(Run("engine:SetAccuracy('many')"), "");
}

TEST_F(ScriptFixture, BodyEntriesReadAndWriteThePose)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    engine->AddRigidBody(body);
    SetGlobal("body", body.Get());
    EXPECT_EQ(Run("body:SetPosition({X = 1, Y = 2}) body:SetOrientation(90)"), "");
    ExpectNear(body->GetPosition(), 1.0f, 2.0f);
    EXPECT_NEAR(Number("body:GetOrientation()"), 90.0, 1e-4);
    // Orientations are in degrees, and this entry of the rotation matrix is minus the sine of the
    // angle, so 90 gives -1.
    EXPECT_NEAR(Number("body:GetMatrix().Ma01"), -1.0, 1e-6);
    EXPECT_NEAR(Number("body:GetPosition().Y"), 2.0, 1e-6);
    EXPECT_NEAR(Number("engine:GetRigidBody(1):GetCenterOfMass().X"), 1.0, 1e-6);
    EXPECT_EQ(Number("#engine:GetRigidBodyList()"), 1.0);
    // An index without a body gives nil; the assert turns anything else into an error text, which
    // Run returns.
    EXPECT_EQ(Run("assert(engine:GetRigidBody(7) == nil)"), "");
}

// GetMassProperties hands the script a copy. The body is in no engine, so clearing the script's
// global and the C++ pointer and then running a full collection drops the references this test
// made, and the copy must still read and write its own values.
TEST_F(ScriptFixture, MassPropertiesCopyOutlivesItsBody)
{
    Core::SmartPtr<RigidBody> body(
        MARROW_NEW RigidBody(MassProperties(4.0f, 2.0f, Math::Point2D(1.0f, 0.0f)), 0, nullptr, nullptr, nullptr));
    SetGlobal("body", body.Get());
    EXPECT_EQ(Run("mass = body:GetMassProperties() body = nil"), "");
    body = nullptr;
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Number("mass:GetInverseMass()"), 0.25);
    EXPECT_EQ(Run("mass:SetMass(0)"), "");
    // A mass of 0 is stored as an inverse mass of 0, not as a division by zero, and leaves the
    // centre of mass alone.
    EXPECT_EQ(Number("mass:GetInverseMass()"), 0.0);
    EXPECT_EQ(Number("mass:GetCenterOfMass().X"), 1.0);
}

TEST_F(ScriptFixture, ObjectsOfTheWrongKindAreNotTaken)
{
    Core::SmartPtr<Joint> nail(MARROW_NEW JointNail());
    SetGlobal("nail", nail.Get());
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    SetGlobal("body", body.Get());
    // A joint handed where a body is expected, and a body's method called on a joint.
    EXPECT_EQ(Run("engine:AddRigidBody(nail)"), "");
    EXPECT_TRUE(engine->GetRigidBodies().empty());
    // The method is fetched from the body's metatable so that it can be called with a joint as its
    // self; it returns nothing and raises no error.
    EXPECT_EQ(Run("getmetatable(body).__index.GetVelocity(nail)"), "");
    EXPECT_EQ(Number("select('#', getmetatable(body).__index.GetVelocity(nail))"), 0.0);
    EXPECT_EQ(Number("nail:IsActive()"), 1.0);
    // The number 0 switches the joint off, although 0 counts as true in Lua itself.
    EXPECT_EQ(Run("nail:SetActive(0)"), "");
    EXPECT_FALSE(nail->IsActive());
}
