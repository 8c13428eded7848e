#pragma once

// A started test game beside a master script state of its own, for tests
// that call the engine's script entries; the game is shut down and the state
// closed after each test.

#include "game_test_fixture.h"

#include "Lua_ScriptEngine.h"

#include <lua.hpp>

namespace GameTest
{
    class ScriptGameFixture : public StartedGameFixture
    {
    protected:
        void SetUp() override
        {
            StartedGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
        }

        void TearDown() override
        {
            StartedGameFixture::TearDown();
            if (state != nullptr)
                lua_close(state);
        }

        lua_State* state = nullptr;
    };
}
