#pragma once

// Script chunks run on a test's master state, its globals set, and the
// results of a call read back as text: what the tests of the script entries
// share.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace ScriptSupport
{
    // Runs the chunk on an emptied stack, its results left there; its error,
    // if any, is the answer ("" for none).
    inline std::string RunChunk(lua_State* state, const std::string& chunk)
    {
        lua_settop(state, 0);
        if (luaL_dostring(state, chunk.c_str()) != 0)
            return std::string("error: ") + lua_tostring(state, -1);
        return "";
    }

    template <class T>
    void SetGlobal(lua_State* state, const char* name, T* object)
    {
        ASSERT_NE(object, nullptr) << name;
        object->PushToScript(state);
        lua_setglobal(state, name);
    }

    inline void SetGlobal(lua_State* state, const char* name, double value)
    {
        lua_pushnumber(state, value);
        lua_setglobal(state, name);
    }

    // Defines the global Describe that Answer calls: its arguments, each
    // through tostring, joined by commas.
    inline std::string DefineDescribe(lua_State* state)
    {
        return RunChunk(state, "function Describe(...) local parts = {} "
                               "for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end "
                               "return table.concat(parts, ',') end");
    }

    // The results of a call as the state's Describe gives them ("" for
    // none), or the call's error.
    inline std::string Answer(lua_State* state, const std::string& call)
    {
        const std::string error = RunChunk(state, "return Describe(" + call + ")");
        return error.empty() ? lua_tostring(state, -1) : error;
    }
}
