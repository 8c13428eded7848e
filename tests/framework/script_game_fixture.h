#pragma once

// A started test game beside a master script state of its own, for tests
// that call the engine's script entries; the state knows Describe, which
// Answer calls. The game is shut down and the state closed after each test.

#include "game_test_fixture.h"
#include "script_test_support.h"

#include "Lua_ScriptEngine.h"
#include "PAL_FileSystem.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace GameTest
{
    // Ends a game and a script state a test made case by case: the game is
    // shut down first, then the state closed.
    inline void EndGameThenState(std::unique_ptr<TestGame>& game, lua_State*& state)
    {
        if (game)
            game->Shutdown();
        game.reset();
        if (state != nullptr)
            lua_close(state);
        state = nullptr;
    }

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
            ASSERT_EQ(ScriptSupport::DefineDescribe(state), "");
        }

        void TearDown() override
        {
            StartedGameFixture::TearDown();
            if (state != nullptr)
                lua_close(state);
        }

        lua_State* state = nullptr;
    };

    // A scripted game whose middle layer has a collision grid 400 units wide
    // around the origin.
    class CollisionScriptGameFixture : public ScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            ScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            GridTheMiddle();
        }

        Marrowgate::Layer* Middle() { return game->GetCurrentLevel()->GetLayer(1); }
        uint8_t MiddleLayer() { return static_cast<uint8_t>(Middle()->GetCollisionId()); }

        // The grid for the current level's middle layer: a level switch
        // brings a layer without one.
        void GridTheMiddle() { Middle()->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50); }
    };

    // The test's state is the master state, on which objects run their
    // scripts; a script file of the test's own, in the game's scripts folder,
    // is removed after the test.
    class MasterScriptGameFixture : public ScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            ScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            LuaScript::SetMasterState(state);
            std::filesystem::create_directories(scriptPath.parent_path());
        }

        void TearDown() override
        {
            ScriptGameFixture::TearDown();
            LuaScript::SetMasterState(nullptr);
            std::filesystem::remove(scriptPath);
        }

        void WriteScript(const std::string& text) { std::ofstream(scriptPath) << text; }

        const std::string scriptName = UniqueName("script") + ".lua";
        const std::filesystem::path scriptPath =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
            "Scripts" / scriptName;
    };
}
