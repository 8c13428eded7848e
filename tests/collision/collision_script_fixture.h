#pragma once

// A Lua 5.1 state with the collision tables registered and the game-side
// globals their entries rely on, for the collision script tests.

#include "Collision_ScriptTables.h"
#include "LuaChunks.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

namespace CollisionScriptTesting
{

// Constructors return plain tables, some tagged with a kind that tells which one ran. The array
// helpers fill the table they are given.
const char* const kGameGlobals = R"(
function CreatePoint() return { kind = "point" } end
function CreateVector() return { kind = "vector" } end
function CreateArrayTable(t, a, b, c, d) t[1] = a; t[2] = b; t[3] = c; t[4] = d end
function CreateArrayTableVar(t, ...) for i = 1, select("#", ...) do t[i] = select(i, ...) end end
function CreateBRECT_C() return {} end
function CreateCIR_C() return { kind = "CIR" } end
function CreateLNS_C() return { kind = "LNS" } end
function CreateDGEO_C() return {} end
function CreateTMAP_C() return {} end
function CreateTMAP_DATA() return {} end
function CreateTMAP_DATA_BASE() return {} end
)";

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state = luaL_newstate();
        luaL_openlibs(state);
        ASSERT_EQ(luaL_dostring(state, kGameGlobals), 0);
        Collision2D::Script::RegisterCollisionBindings(state);
    }
    void TearDown() override { lua_close(state); }

    template <class T>
    void SetGlobal(const char* name, T* object)
    {
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    // Runs a chunk; returns its error text, empty on success.
    std::string Run(const std::string& chunk) { return TestSupport::RunChunk(state, chunk); }
    double Number(const std::string& expression) { return TestSupport::EvaluateNumber(state, expression); }

    // Goes through the global "result", overwriting what a test kept there. A chunk that fails is
    // recorded as a test failure.
    bool IsNil(const std::string& expression)
    {
        EXPECT_EQ(Run("result = " + expression), "");
        lua_getglobal(state, "result");
        const bool nil = lua_isnil(state, -1);
        lua_pop(state, 1);
        return nil;
    }

    lua_State* state = nullptr;
};

} // namespace CollisionScriptTesting
