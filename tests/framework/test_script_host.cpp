#include "test_script_fixture.h"

#include "Engine_Application.h"

#include <cstring>

using ScriptHost = ScriptFixture;

TEST_F(ScriptHost, RunsTheTopLevelAndItsHooks)
{
    LuaScript* script = Run("hooks.lua", R"(
        started = "no"
        function OnStart() started = "yes" end
        function Update(dt) lastStep = dt * 4 end
    )");
    EXPECT_FALSE(script->IsInvalid());
    EXPECT_EQ(Global(script, "started"), "no");

    EXPECT_TRUE(script->CallHook("OnStart"));
    EXPECT_TRUE(script->CallHook("Update", 0.25f));
    EXPECT_EQ(Global(script, "started"), "yes");
    EXPECT_EQ(Global(script, "lastStep"), "1");
    EXPECT_TRUE(boxes.GetRequests().empty());
}

TEST_F(ScriptHost, MissingOrFailingHookIsReportedAndSkipped)
{
    LuaScript* script = Run("faulty.lua", R"(
        calls = 0
        function Update(dt) calls = calls + 1; if dt > 1 then error("step too long") end end
    )");

    EXPECT_FALSE(script->CallHook("OnEnd"));   // not defined: skipped quietly
    EXPECT_TRUE(boxes.GetRequests().empty());

    EXPECT_FALSE(script->CallHook("Update", 2.0f));
    ASSERT_EQ(boxes.GetRequests().size(), 1u);
    EXPECT_EQ(boxes.GetRequests()[0].caption, "Script Error");
    EXPECT_NE(boxes.GetRequests()[0].text.find("step too long"), std::string::npos);

    // The script keeps running and its stack is left clean.
    EXPECT_FALSE(script->IsInvalid());
    EXPECT_TRUE(script->CallHook("Update", 0.5f));
    EXPECT_EQ(Global(script, "calls"), "2");
    EXPECT_EQ(lua_gettop(script->GetThread()), 0);

    // A hook failing every frame shows its box once; the rest go to the
    // error output.
    EXPECT_FALSE(script->CallHook("Update", 3.0f));
    EXPECT_EQ(boxes.GetRequests().size(), 1u);
}

TEST_F(ScriptHost, CompileErrorLeavesTheScriptNotRunning)
{
    LuaScript* script = LuaScript::CreateScript();
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(script->RunFile(WriteScript("broken.lua", "function Update(dt\n  x = \n")));
    EXPECT_TRUE(script->IsInvalid());
    ASSERT_EQ(boxes.GetRequests().size(), 1u);
    EXPECT_EQ(boxes.GetRequests()[0].caption, "Script Error");
    EXPECT_EQ(boxes.GetRequests()[0].icon, PAL::MessageBoxIconError);
    EXPECT_TRUE(PAL::IsQuitPending());
    EXPECT_FALSE(script->CallHook("Update", 0.1f));
    EXPECT_EQ(lua_gettop(script->GetThread()), 0);

    // A missing file fails the same way.
    LuaScript* missing = LuaScript::CreateScript();
    EXPECT_FALSE(missing->RunFile(Core::String((folder / "absent.lua").string().c_str())));
    EXPECT_TRUE(missing->IsInvalid());
}

// A script is found by its file's name and its chunk run again for others
// (an object's start): one run again from a file that does not compile
// keeps no chunk of the file it ran before under the new name, so a start
// of that name runs nothing, here as in a process that never ran the first.
TEST_F(ScriptHost, AFileThatDoesNotCompileLeavesNoEarlierChunkUnderItsName)
{
    LuaScript* script = Run("first.lua", "ran = 'first'\n");
    const Core::String absent((folder / "absent.lua").string().c_str());
    EXPECT_FALSE(script->RunFile(absent));
    ASSERT_EQ(LuaScript::FindScript(absent), script);
    EXPECT_EQ(script->GetChunkSize(), 0u);
    LuaScript* other = LuaScript::CreateScript();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->RunCached(LuaScript::FindScript(absent)));
    EXPECT_TRUE(other->IsInvalid());
    PAL::PumpMessages();
}

TEST_F(ScriptHost, AScriptNamedWithBackslashesIsFound)
{
    WriteScript("slashes.lua", "found = \"yes\"\n");
    std::string enginePath = (folder / "slashes.lua").string();
    for (char& c : enginePath)
        c = c == '/' ? '\\' : c;
    LuaScript* script = LuaScript::CreateScript();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->RunFile(Core::String(enginePath.c_str())));
    EXPECT_EQ(Global(script, "found"), "yes");
    EXPECT_TRUE(boxes.GetRequests().empty());
}

TEST_F(ScriptHost, FailingTopLevelLeavesTheScriptNotRunning)
{
    LuaScript* script = LuaScript::CreateScript();
    EXPECT_FALSE(script->RunFile(WriteScript("throws.lua", "function OnStart() end\nerror('no way')\n")));
    EXPECT_TRUE(script->IsInvalid());
    EXPECT_FALSE(script->CallHook("OnStart"));
    ASSERT_EQ(boxes.GetRequests().size(), 1u);
    EXPECT_NE(boxes.GetRequests()[0].text.find("no way"), std::string::npos);
    EXPECT_FALSE(PAL::IsQuitPending());
}

TEST_F(ScriptHost, SecondScriptOfTheSameFileRunsTheCachedChunk)
{
    const Core::String path = WriteScript("shared.lua", "function Fail() error('from chunk') end\nloaded = 1\n");
    LuaScript* first = LuaScript::CreateScript();
    ASSERT_TRUE(first->RunFile(path));
    EXPECT_GT(first->GetChunkSize(), 0u);
    EXPECT_EQ(LuaScript::FindScript(path), first);
    EXPECT_EQ(LuaScript::FindScript(path + "x"), nullptr);

    // The file is gone: the second script cannot have compiled it again.
    std::filesystem::remove(path.c_str());
    LuaScript* second = LuaScript::CreateScript();
    ASSERT_TRUE(second->RunCached(first));
    EXPECT_EQ(second->GetChunkSize(), first->GetChunkSize());
    EXPECT_TRUE(second->GetFileName().empty());
    EXPECT_EQ(Global(second, "loaded"), "1");

    EXPECT_FALSE(second->CallHook("Fail"));
    ASSERT_EQ(boxes.GetRequests().size(), 1u);
    EXPECT_NE(boxes.GetRequests()[0].text.find("from chunk"), std::string::npos);

    // A script without a chunk gives nothing to run.
    LuaScript* third = LuaScript::CreateScript();
    EXPECT_FALSE(third->RunCached(LuaScript::CreateScript()));
    EXPECT_TRUE(third->IsInvalid());
}

TEST_F(ScriptHost, OwnGlobalsShadowTheMasterOnes)
{
    luaL_dostring(master, "shared = 'master'; onlyMaster = 'from master'");
    LuaScript* a = Run("a.lua", "shared = 'mine'\nfunction Read() seen = onlyMaster end\n");
    LuaScript* b = Run("b.lua", "x = 1\n");
    ASSERT_TRUE(a->CallHook("Read"));
    EXPECT_EQ(Global(a, "shared"), "mine");
    EXPECT_EQ(Global(a, "seen"), "from master");
    EXPECT_EQ(Global(b, "shared"), "master");
    EXPECT_EQ(Global(b, "seen"), "nil");
}

TEST_F(ScriptHost, LiveListAndMasterEntries)
{
    LuaScript* a = LuaScript::CreateScript();
    LuaScript* b = LuaScript::CreateScript();
    ASSERT_EQ(LuaScript::GetScripts().size(), 2u);
    EXPECT_EQ(LuaScript::GetScripts()[0], a);

    // The master maps each thread to its script.
    lua_pushlightuserdata(master, a->GetThread());
    lua_rawget(master, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_touserdata(master, -1), a);
    lua_pop(master, 1);

    lua_State* thread = a->GetThread();
    LuaScript::DeleteScript(a);
    EXPECT_EQ(LuaScript::GetScripts().size(), 1u);
    lua_pushlightuserdata(master, thread);
    lua_rawget(master, LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_isnil(master, -1));
    lua_pop(master, 1);
    LuaScript::DeleteScript(a);   // no longer listed: left alone
    EXPECT_EQ(LuaScript::GetScripts()[0], b);

    // Without a master state no script can be made.
    LuaScript::SetMasterState(nullptr);
    EXPECT_EQ(LuaScript::CreateScript(), nullptr);
    LuaScript::SetMasterState(master);
}

TEST_F(ScriptHost, ValueTables)
{
    lua_State* state = master;
    const int point = LuaScript::PushPoint2D(state, 1.5f, -2.0f);
    lua_getfield(state, point, "className");
    EXPECT_STREQ(lua_tostring(state, -1), "Point2D");
    lua_pop(state, 1);
    const Math::Point2D read = LuaScript::ReadPoint2D(state, -1);
    EXPECT_EQ(read.x, 1.5f);
    EXPECT_EQ(read.y, -2.0f);
    EXPECT_EQ(lua_gettop(state), point);

    const int colour = LuaScript::PushColor(state, 0.25f, 0.5f, 0.75f, 1.0f);
    const Math::Color c = LuaScript::ReadColor(state, colour);
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.b, 0.75f);
    EXPECT_EQ(lua_gettop(state), colour);

    lua_pushnumber(state, 7);
    const Math::Point2D none = LuaScript::ReadPoint2D(state, -1);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    const Math::Color noColour = LuaScript::ReadColor(state, -1);
    EXPECT_EQ(noColour.r, 0.0f);
    EXPECT_EQ(noColour.a, 1.0f);
    lua_settop(state, 0);

    // Without the script's constructor the host still makes a named table.
    lua_pushnil(state);
    lua_setglobal(state, "CreateVector");
    LuaScript::PushVector2D(state, 3.0f, 4.0f);
    lua_getfield(state, -1, "className");
    EXPECT_STREQ(lua_tostring(state, -1), "Vector2D");
    lua_settop(state, 0);
}

TEST_F(ScriptHost, CopyValuesBetweenStates)
{
    lua_State* from = LuaScript::CreateScript()->GetThread();
    lua_State* to = LuaScript::CreateScript()->GetThread();

    struct Case
    {
        const char* name;
        bool functionInPlaceOfThree;
        int count;
        int expectedCount;
        const char* expected;   // types and values seen on the target
    };
    const Case cases[] = {
        {"all four", false, 4, 4, "nil true 3 text"},
        {"function skipped", true, 4, 3, "nil true text"},
        {"top two", false, 2, 2, "3 text"},
        {"count 0", false, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lua_settop(from, 0);
        lua_settop(to, 0);
        lua_pushnil(from);
        lua_pushboolean(from, 1);
        if (c.functionInPlaceOfThree)
            lua_getglobal(from, "print");
        else
            lua_pushnumber(from, 3);
        lua_pushstring(from, "text");

        EXPECT_EQ(LuaScript::CopyValues(from, to, false, c.count), c.expectedCount);
        std::string seen;
        for (int i = 1; i <= lua_gettop(to); ++i)
        {
            if (!seen.empty())
                seen += ' ';
            if (lua_isnil(to, i))
                seen += "nil";
            else if (lua_isboolean(to, i))
                seen += lua_toboolean(to, i) ? "true" : "false";
            else
                seen += lua_tostring(to, i);
        }
        EXPECT_EQ(seen, c.expected);
    }

    // Argument mode takes index 3 on; value tables are rebuilt by class.
    lua_settop(from, 0);
    lua_settop(to, 0);
    lua_pushstring(from, "name");
    lua_pushnumber(from, 1);
    LuaScript::PushPoint2D(from, 5.0f, 6.0f);
    lua_newtable(from);   // no className: counted, nothing pushed
    EXPECT_EQ(LuaScript::CopyValues(from, to, true, 0), 2);
    ASSERT_EQ(lua_gettop(to), 1);
    EXPECT_EQ(LuaScript::ReadPoint2D(to, 1).y, 6.0f);
    lua_getfield(to, 1, "className");
    EXPECT_STREQ(lua_tostring(to, -1), "Point2D");
}

// The program entry in core asks for the game's application; these tests
// make none. Weak, so that another test file of this program may give one.
__attribute__((weak)) Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
