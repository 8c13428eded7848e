#include "physics_fixture.h"

#include "Physics_ConstantForce.h"
#include "Physics_JointNail.h"
#include "Physics_Script.h"

#include <lua.hpp>

#include <string>

using namespace PhysicsTest;

namespace
{
// A script state with the physics tables, the point and vector constructors
// the scripting host provides, and the test's engine as global "engine".
class ScriptFixture : public PhysicsFixture
{
protected:
    ScriptFixture() : state(luaL_newstate())
    {
        luaL_openlibs(state);
        Script::RegisterTables(state);
        Run("function CreatePoint() return {} end\n"
            "function CreateVector() return {} end\n"
            "function CreateMatrix() return {} end");
        engine->PushToScript(state);
        lua_setglobal(state, "engine");
    }

    ~ScriptFixture() override { lua_close(state); }

    // Runs a chunk; returns the error text, empty on success.
    std::string Run(const std::string& code)
    {
        if (luaL_dostring(state, code.c_str()) == 0)
            return {};
        std::string message = lua_tostring(state, -1);
        lua_pop(state, 1);
        return message;
    }

    double Number(const std::string& expression)
    {
        EXPECT_EQ(Run("result = " + expression), "");
        lua_getglobal(state, "result");
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    void SetGlobal(const char* name, Core::Object* object)
    {
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    lua_State* state;
};
} // namespace

TEST_F(ScriptFixture, EntriesWithMissingArgumentsReturnNothing)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    const uint32_t index = engine->AddRigidBody(body);
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f)));
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(2.0f, 0.0f), 0.0f)));
    SetGlobal("body", body.Get());

    EXPECT_EQ(Number("select('#', engine:RemoveRigidBodyForce(" + std::to_string(index) + "))"), 0.0);
    EXPECT_NE(body->GetForces().GetForce(0), nullptr);
    EXPECT_EQ(Number("engine:RemoveAllRigidBodyForces(" + std::to_string(index) + ")"), 1.0);
    EXPECT_EQ(body->GetForces().GetForce(0), nullptr);

    EXPECT_EQ(Number("select('#', engine:AddJoint(1, 2))"), 0.0);
    EXPECT_EQ(Number("select('#', body:SetVelocity(5))"), 0.0);
    ExpectNear(body->GetVelocity(), 0.0f, 0.0f);
    EXPECT_EQ(Run("body:SetVelocity({X = 3, Y = 4})"), "");
    ExpectNear(body->GetVelocity(), 3.0f, 4.0f);
}

TEST_F(ScriptFixture, AddJointWithoutBodiesPushesAnEmptyJoint)
{
    Core::SmartPtr<Joint> nail(MARROW_NEW JointNail());
    SetGlobal("nail", nail.Get());
    EXPECT_EQ(Run("added = engine:AddJoint(5, 6, nail)"), "");
    lua_getglobal(state, "added");
    ASSERT_TRUE(LuaBinding::HasType(state, -1, "Joint"));
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, -1)), nullptr);
    lua_pop(state, 1);
    EXPECT_TRUE(engine->GetJoints().empty());
}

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
    EXPECT_NEAR(Number("body:GetMatrix().Ma01"), -1.0, 1e-6);
    EXPECT_NEAR(Number("body:GetPosition().Y"), 2.0, 1e-6);
    EXPECT_NEAR(Number("engine:GetRigidBody(1):GetCenterOfMass().X"), 1.0, 1e-6);
    EXPECT_EQ(Number("#engine:GetRigidBodyList()"), 1.0);
    EXPECT_EQ(Run("assert(engine:GetRigidBody(7) == nil)"), "");
}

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
    EXPECT_EQ(Run("getmetatable(body).__index.GetVelocity(nail)"), "");
    EXPECT_EQ(Number("select('#', getmetatable(body).__index.GetVelocity(nail))"), 0.0);
    EXPECT_EQ(Number("nail:IsActive()"), 1.0);
    EXPECT_EQ(Run("nail:SetActive(0)"), "");
    EXPECT_FALSE(nail->IsActive());
}
