#pragma once

// Running script text in a test's own Lua state and reading what it answers.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace TestSupport
{
    // Runs a chunk; returns its error text, empty on success.
    inline std::string RunChunk(lua_State* state, const std::string& chunk)
    {
        if (luaL_dostring(state, chunk.c_str()) == 0)
            return {};
        std::string error = lua_tostring(state, -1);
        lua_pop(state, 1);
        return error;
    }

    // The number an expression evaluates to (0 when it is none).
    inline double EvaluateNumber(lua_State* state, const std::string& expression)
    {
        EXPECT_EQ(RunChunk(state, "result = " + expression), "");
        lua_getglobal(state, "result");
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
}
