// Script entries that take an index, a count or an id, called with numbers
// no index can be: NaN, the infinities, -1 and 1e308. Each is truncated the
// one way the engine truncates (Math::TruncateToInt32) and the entry answers
// as for any index that names nothing. The sanitizer build checks every
// conversion of a float to an integer, so a plain cast shows there.

#include "script_test_support.h"
#include "test_script_fixture.h"

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Level.h"
#include "Network_MarrowNet.h"
#include "Network_MarrowPlayer.h"
#include "Physics_PhysicsEngine.h"

#include <string>

namespace
{
    using Marrowgate::GameObject;
    using namespace ScriptSupport;

    // Gives a test object a script of the test's own making.
    struct ScriptOfObject : GameObject
    {
        static LuaScript*& Of(GameObject& object) { return object.*(&ScriptOfObject::script); }
    };

    class ScriptNumbers : public ScriptFixture
    {
    protected:
        void SetUp() override
        {
            ScriptFixture::SetUp();
            targetScript = LuaScript::CreateScript();
            ASSERT_TRUE(targetScript->RunFile(WriteScript("target.lua", "function Three() return 1, 2, 3 end\n")));
            ScriptOfObject::Of(*scripted) = targetScript;
            group->AddPlayer(player);
        }

        void TearDown() override
        {
            ScriptOfObject::Of(*scripted) = nullptr;
            ScriptFixture::TearDown();
        }

        Core::SmartPtr<GameObject> object = MARROW_NEW GameObject();
        Core::SmartPtr<GameObject> scripted = MARROW_NEW GameObject();
        LuaScript* targetScript = nullptr;
        Core::SmartPtr<Marrowgate::Level> level = MARROW_NEW Marrowgate::Level();
        Marrowgate::MarrowNet net;
        Core::SmartPtr<Marrowgate::MarrowPlayer> player = MARROW_NEW Marrowgate::MarrowPlayer("one", 1);
        Core::SmartPtr<Marrowgate::MarrowGroup> group = MARROW_NEW Marrowgate::MarrowGroup("team", 2);
        Core::SmartPtr<Physics2D::PhysicsEngine> physics = MARROW_NEW Physics2D::PhysicsEngine();
        Collision2D::CollisionEngine collision;
        Collision2D::DynamicObject shape;
    };

    // Each call with %s standing for the number, and what it answers for
    // all five numbers: its results, each through tostring, joined by commas
    // ("" for none). NaN becomes 0, so the lists the entries index are
    // empty.
    const struct
    {
        const char* call;
        const char* answer;
    } numberEntries[] = {
        {"object:GetMount(%s)", ""},
        {"object:GetCollidedSprite(%s, true)", ""},
        {"object:GetCollidedSpriteData(%s, true)", "nil"},
        {"object:GetCollidedSpriteData(%s, false)", "nil"},
        {"object:GetCollidedTileMapData(%s)", "nil"},
        {"object:GetCollidedCircleData(%s)", "nil"},
        {"object:GetCollidedLineSegmentData(%s)", "nil"},
        {"object:IsCollidedWithSpriteLineSegment(%s)", "false"},
        {"object:IsCollidedWithSpriteCircle(%s)", "false"},
        {"object:IsCollidedWithLineSegment(%s)", "false"},
        {"object:IsCollidedWithCircle(%s)", "false"},
        {"object:IsMyCircleCollided(%s)", "false"},
        {"object:IsMyCircleCollided(1, %s)", "false"},
        {"object:IsMyLineSegmentCollided(%s)", "false"},
        {"object:IsMyLineSegmentCollided(1, %s)", "false"},
        {"object:GetTileMapNewEntries_UsingHotSpot(%s, %s, %s, %s, %s, %s, %s)", "table"},
        {"object:GetTileMapStaticEntries_UsingBoundingRectangle(%s, %s, %s, %s, %s, %s)", "table"},
        {"object:RemoveForce(%s)", "false"},
        {"object:AddCollision(nil, %s)", ""},
        // No result count a stack can hold: the call is not made.
        {"scripted:ObjectFunction('Three', %s)", ""},
        {"level:GetLayer(%s)", ""},
        {"level:GetViewport(%s)", ""},
        {"net:QueryPlayer(%s)", ""},
        {"net:QueryGroup(%s)", ""},
        {"group:QueryPlayer(%s)", ""},
        {"group:RemovePlayer(%s)", "false"},
        {"physics:GetRigidBody(%s)", "nil"},
        {"physics:RemoveRigidBodyForce(%s, %s)", "0"},
        {"physics:RemoveAllRigidBodyForces(%s)", "0"},
        {"collision:GetStaticCirclesNumber(%s)", ""},
        {"collision:ObjectInCollision(%s)", "false"},
        {"shape:GetCanCollid(%s)", "0"},
        {"shape:GetCurrentHotSpot(%s)", "table"},
    };

    const char* const unfitNumbers[] = {"0/0", "math.huge", "-math.huge", "-1", "1e308"};

    std::string WithNumber(const char* call, const char* number)
    {
        std::string text;
        for (const char* c = call; *c != '\0'; ++c)
        {
            if (c[0] == '%' && c[1] == 's')
            {
                text += number;
                ++c;
            }
            else
                text += *c;
        }
        return text;
    }
}

TEST_F(ScriptNumbers, EntriesTakingAnIndexAnswerAsForAnIndexThatNamesNothing)
{
    lua_State* state = master;
    const struct
    {
        const char* name;
        Core::Object* object;
    } objects[] = {{"object", object.Get()}, {"scripted", scripted.Get()}, {"level", level.Get()},
                   {"group", group.Get()},   {"physics", physics.Get()}};
    for (const auto& [name, value] : objects)
        SetGlobal(state, name, value);
    SetGlobal(state, "net", &net);
    SetGlobal(state, "collision", &collision);
    SetGlobal(state, "shape", &shape);
    // Describe as Answer reads it, with a table's address left out.
    ASSERT_EQ(RunChunk(state, R"(
        function Describe(...)
            local parts = {}
            for i = 1, select('#', ...) do
                local value = select(i, ...)
                parts[i] = type(value) == "table" and "table" or tostring(value)
            end
            return table.concat(parts, ",")
        end)"),
              "");

    for (const auto& entry : numberEntries)
    {
        for (const char* number : unfitNumbers)
        {
            const std::string call = WithNumber(entry.call, number);
            SCOPED_TRACE(call);
            const std::string answer = Answer(state, call);
            ASSERT_FALSE(answer.starts_with("error: ")) << answer;
            EXPECT_EQ(answer, entry.answer);
        }
    }
    EXPECT_EQ(group->GetSize(), 1u);
    EXPECT_EQ(lua_gettop(targetScript->GetThread()), 0);
}
