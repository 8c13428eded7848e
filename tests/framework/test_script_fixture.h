#pragma once

// A master script state made for the test, scripts written to a folder of
// the test's own, and every message box captured.

#include "Lua_ScriptEngine.h"
#include "PAL_Events.h"
#include "Test_MessageBoxCapture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScriptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = LuaScript::CreateMasterState();
        ASSERT_NE(master, nullptr);
        LuaScript::SetMasterState(master);
        folder = std::filesystem::temp_directory_path() / ("marrow_script_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }

    void TearDown() override
    {
        while (!LuaScript::GetScripts().empty())
            LuaScript::DeleteScript(LuaScript::GetScripts().back());
        LuaScript::SetMasterState(nullptr);
        lua_close(master);
        std::filesystem::remove_all(folder);
        PAL::PumpMessages();   // takes a quit a failed compile posted
    }

    Core::String WriteScript(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return Core::String(path.string().c_str());
    }

    LuaScript* Run(const std::string& name, const std::string& text)
    {
        LuaScript* script = LuaScript::CreateScript();
        EXPECT_NE(script, nullptr);
        if (script != nullptr)
        {
            EXPECT_TRUE(script->RunFile(WriteScript(name, text)));
        }
        return script;
    }

    // A global of the script's own table (or the master's, through it).
    static std::string Global(LuaScript* script, const char* name)
    {
        lua_State* thread = script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        std::string value = lua_isnil(thread, -1) ? "nil" : (lua_tostring(thread, -1) ? lua_tostring(thread, -1) : "?");
        if (lua_isboolean(thread, -1))
            value = lua_toboolean(thread, -1) ? "true" : "false";
        lua_pop(thread, 1);
        return value;
    }

    lua_State* master = nullptr;
    std::filesystem::path folder;
    MessageBoxCapture boxes;
};
