#pragma once

// A started test game beside a master script state of its own, for tests
// that call the engine's script entries; the game is shut down and the state
// closed after each test.

#include "game_test_fixture.h"

#include "Lua_ScriptEngine.h"

#include <lua.hpp>

#include <memory>

namespace GameTest
{
    class ScriptGameFixture : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
        }

        void TearDown() override
        {
            if (game)
                game->Shutdown();
            game.reset();
            if (state != nullptr)
                lua_close(state);
        }

        TestFactory factory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
    };
}
