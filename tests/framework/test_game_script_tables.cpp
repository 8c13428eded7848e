// The script entries of levels, layers and viewports, called from a script
// state the test makes.

#include "Marrowgate_FrameworkScriptTables.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace
{
    // Drives the script entries through small Lua chunks and checks them on the Lua stack. Every
    // test gets a fresh state with the standard libraries and the framework's tables registered,
    // publishes its C++ objects as globals, then runs chunks whose return values are read from
    // index 1 up. A missing result shows as an empty stack, which the tests tell apart from a nil.
    class ScriptTablesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            state = luaL_newstate();
            luaL_openlibs(state);
            Marrowgate::FrameworkScriptTables::Register(state);
        }
        void TearDown() override
        {
            // Closing the state runs the finalizers of what scripts still hold, so it comes while
            // the level member is alive.
            lua_close(state);
            level->ReleaseLayers();
        }

        void SetGlobal(const char* name, Core::Object* object)
        {
            object->PushToScript(state);
            lua_setglobal(state, name);
        }

        // Runs the chunk; its results stay on the stack.
        void Run(const char* chunk)
        {
            // Drops the previous chunk's results, so that index 1 is the first result of this one.
            lua_settop(state, 0);
            ASSERT_EQ(luaL_dostring(state, chunk), 0) << lua_tostring(state, -1);
        }

        lua_State* state = nullptr;
        Core::SmartPtr<Marrowgate::Level> level = new Marrowgate::Level();
    };

    TEST_F(ScriptTablesTest, ViewportEntriesTruncateTowardZeroAndKeepSizesPositive)
    {
        Core::SmartPtr<Marrowgate::Viewport> viewport = new Marrowgate::Viewport(0, 0, 100, 50);
        SetGlobal("viewport", viewport);
        Run("viewport:SetPosition(-3.7, 2.9) viewport:SetWidth(-4) return viewport:Get()");
        // Dropping the fraction gives -3 from -3.7, where rounding down would give -4. The width
        // of -4 is stored as 0 and the untouched height stays 50.
        ASSERT_EQ(lua_gettop(state), 4);
        EXPECT_EQ(lua_tonumber(state, 1), -3);
        EXPECT_EQ(lua_tonumber(state, 2), 2);
        EXPECT_EQ(lua_tonumber(state, 3), 0);
        EXPECT_EQ(lua_tonumber(state, 4), 50);
        Run("viewport:Set(1, 2) return viewport:GetPositionX()");   // too few arguments
        EXPECT_EQ(lua_tonumber(state, 1), -3);
        // With no camera set the entry returns nothing at all, not a nil, so the stack stays
        // empty.
        Run("return viewport:GetCamera()");
        EXPECT_EQ(lua_gettop(state), 0);
    }

    TEST_F(ScriptTablesTest, LayerEntriesSetTheTransformAndNames)
    {
        Core::SmartPtr<Marrowgate::Layer> layer = new Marrowgate::Layer(0.0f);
        SetGlobal("layer", layer);
        Run("layer:SetName('ground') layer:SetScale(2, 3) layer:SetZOrder(7) local s = layer:GetScale() "
            "return s.X, s.Y, layer:GetName(), layer:GetZOrder(), layer:GetGameObjectsCount()");
        EXPECT_EQ(lua_tonumber(state, 1), 2);
        EXPECT_EQ(lua_tonumber(state, 2), 3);
        EXPECT_STREQ(lua_tostring(state, 3), "ground");
        EXPECT_EQ(lua_tonumber(state, 4), 7);
        EXPECT_EQ(lua_tonumber(state, 5), 0);
        EXPECT_EQ(layer->GetScaleY(), 3.0f);
        // This layer is never added to the level, so the ReleaseLayers in TearDown does not reach
        // it.
        layer->ReleaseFromEngines();
    }

    TEST_F(ScriptTablesTest, LevelLookupsGiveNoResultBeyondTheirLists)
    {
        Core::SmartPtr<Marrowgate::Layer> layer = new Marrowgate::Layer(0.0f);
        SetGlobal("level", level);
        SetGlobal("layer", layer);
        // The layer is named after it was added, so the lookup has to go by its current name.
        Run("level:SetName('level0') level:AddLayer(layer) layer:SetName('front') "
            "return level:GetLayersCount(), level:GetName(), level:GetLayer('front') == nil");
        EXPECT_EQ(lua_tonumber(state, 1), 1);
        EXPECT_STREQ(lua_tostring(state, 2), "level0");
        EXPECT_FALSE(lua_toboolean(state, 3));
        Run("return level:GetLayer(1)");
        EXPECT_EQ(lua_gettop(state), 0);
        Run("return level:GetViewport('none')");
        EXPECT_EQ(lua_gettop(state), 0);
        // The number is no colour table and must pass without a script error, or Run would fail.
        Run("level:SetClearColor(5) level:SetClearColor({R = 1, G = 0.5, B = 0, A = 1}) "
            "local c = level:GetClearColor() return c.G");
        EXPECT_EQ(lua_tonumber(state, 1), 0.5);
    }
}
