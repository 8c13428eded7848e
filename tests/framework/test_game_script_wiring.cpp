// The game's and the layer's script entries that hand out the engines and the
// collision objects, called from a master script state the test makes.

#include "script_game_fixture.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Lua_ScriptEngine.h"

#include <lua.hpp>

#include <algorithm>
#include <filesystem>

namespace
{
    using namespace GameTest;

    // Checks what the game's and a layer's script entries return by running Lua chunks against a
    // running game. SetUp publishes the game as a global, Run leaves a chunk's results on the
    // stack, and AddressAt turns a returned object back into its C++ address, so that a test can
    // compare it with the one the engines hold. Entries with nothing to give are told by the
    // number of their results.
    class GameScriptWiringTest : public ScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            ScriptGameFixture::SetUp();
            // A skip or a fatal failure in the base SetUp only returns from that function, so it
            // is checked here before the game is used.
            if (IsSkipped() || HasFatalFailure())
                return;
            game->PushToScript(state);
            lua_setglobal(state, "game");
        }

        // Runs the chunk; its results stay on the stack.
        void Run(const char* chunk)
        {
            lua_settop(state, 0);
            ASSERT_EQ(luaL_dostring(state, chunk), 0) << lua_tostring(state, -1);
        }

        // The address a pushed userdata holds, null for anything else.
        void* AddressAt(int index)
        {
            // Light userdata has a type of its own and also gives null. A full userdata is read as
            // a block that starts with the object's pointer, hence the double indirection.
            if (lua_type(state, index) != LUA_TUSERDATA)
                return nullptr;
            return *static_cast<void**>(lua_touserdata(state, index));
        }
    };

    TEST_F(GameScriptWiringTest, TheEngineEntriesHandOutOnlyTheCollisionAndPhysicsEngines)
    {
        Run("return game:GetCollisionEngine(), game:GetPhysicsEngine()");
        ASSERT_EQ(lua_gettop(state), 2);
        EXPECT_EQ(AddressAt(1), game->GetCollisionEngine());
        EXPECT_NE(AddressAt(2), nullptr);

        // select('#', ...) counts the results of the call, so an entry that returned a nil would
        // give 1 here and fail.
        Run("return select('#', game:GetSceneGraph()), select('#', game:GetSoundEngine())");
        EXPECT_EQ(lua_tointeger(state, 1), 0) << "the scene graph is not handed to scripts";
        EXPECT_EQ(lua_tointeger(state, 2), 0) << "the sound engine is not handed to scripts";
    }

    // A script reads whether the game took its save, load, recording or
    // playback request: a request that would undo another of the same frame
    // is refused, and so is one without a name.
    TEST_F(GameScriptWiringTest, SaveLoadAndReplayEntriesAnswerWhetherTheGameTookTheRequest)
    {
        const std::string name = UniqueName("asked");
        ::testing::internal::CaptureStderr();
        // Traced in order: the save and the playback are taken, the load and the recording are
        // refused beside them, the first ReplayStop takes the playback back and the second finds
        // none. No recording was taken to stop, and a missing name or a number is no name.
        Run(("return game:Save('" + name + "'), game:ReplayStart('" + name + "'), game:Load('" + name +
             "'), game:ReplayRecordingStart('" + name + "'), game:ReplayStop(), game:ReplayStop(), "
             "game:ReplayRecordingStop(), game:Save(), game:Load(7)")
                .c_str());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const bool expected[] = {true, true, false, false, true, false, false, false, false};
        ASSERT_EQ(lua_gettop(state), 9);
        for (int i = 0; i < 9; ++i)
        {
            // The type is checked first because lua_toboolean reads a nil as false, which would
            // pass for a refusal.
            ASSERT_EQ(lua_type(state, i + 1), LUA_TBOOLEAN) << i;
            EXPECT_EQ(lua_toboolean(state, i + 1) != 0, expected[i]) << i;
        }
        // Six of the nine requests are refused but only two lines are written, so a refusal does
        // not always log.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        // The file is removed only after a frame has run, so that a save carried out in that frame
        // is not left behind.
        game->Step();
        std::filesystem::remove(SavesFolder() / name);
    }

    TEST_F(GameScriptWiringTest, ALayerHandsOutItsCollisionLayerAsALiveScriptObject)
    {
        Marrowgate::Layer* layer = game->GetCurrentLevel()->GetLayer(1);
        ASSERT_NE(layer, nullptr);
        Collision2D::CollisionLayer* shapes = game->GetCollisionEngine()->GetLayer(layer->GetCollisionId());
        ASSERT_NE(shapes, nullptr);

        // The count is kept as a number before the segment is added, so the third result must be
        // exactly one more than the second. The segment from (0, 0) to (10, 0) lies well inside
        // the area set just before it.
        Run("local layer = game:GetCurrentLevel():GetLayer(1) "
            "layer:SetCollisionProperties({X = -500, Y = -500}, 1000, 1000) "
            "local before = layer:GetLayerCollision():GetLineSegmentsNumber() "
            "layer:AddCollisionData({X = 0, Y = 0}, {X = 10, Y = 0}, 1) "
            "return layer:GetLayerCollision(), before, layer:GetLayerCollision():GetLineSegmentsNumber()");
        ASSERT_EQ(lua_gettop(state), 3);
        EXPECT_EQ(AddressAt(1), shapes);
        EXPECT_EQ(lua_tonumber(state, 3), lua_tonumber(state, 2) + 1);
        EXPECT_EQ(shapes->GetStaticLineSegmentsNumber(), lua_tonumber(state, 3));
    }

    TEST_F(GameScriptWiringTest, ALayerOutsideAGameHasNoCollisionLayer)
    {
        Core::SmartPtr<Marrowgate::Layer> loose = new Marrowgate::Layer();
        // Moving the pointer out leaves the fixture without a game, and the local one is shut down
        // before it is destroyed. The global "game" from SetUp must not be used by a chunk after
        // this.
        std::unique_ptr<TestGame> running = std::move(game);
        running->Shutdown();
        running.reset();   // no game instance any more
        loose->PushToScript(state);
        lua_setglobal(state, "loose");
        Run("return loose:GetLayerCollision()");
        EXPECT_EQ(lua_gettop(state), 0);
    }

    TEST_F(GameScriptWiringTest, CollisionAssetsAreTakenOnceAndListedInOrder)
    {
        // The game may already list assets, so the checks count from this size.
        const std::size_t before = game->GetCollisionAssetList().size();
        auto* first = new Collision2D::CollisionActor();
        auto* second = new Collision2D::CollisionActor();
        first->PushToScript(state);
        lua_setglobal(state, "first");
        second->PushToScript(state);
        lua_setglobal(state, "second");

        // Wrong kinds and a second hand-over of the same actor change nothing;
        // the game owns and frees both actors.
        Run("game:AddCollisionAssets(first) game:AddCollisionAssets(first) game:AddCollisionAssets() "
            "game:AddCollisionAssets(7) game:AddCollisionAssets(game) game:AddCollisionAssets(second) "
            "local list = game:GetCollisionAssets() return #list, list[#list - 1], list[#list]");
        // This must hold before the list is indexed below. Lua counts from 1: with nothing listed
        // before, #list is 2, and list[1] is the element C++ finds at 0.
        ASSERT_EQ(game->GetCollisionAssetList().size(), before + 2);
        EXPECT_EQ(game->GetCollisionAssetList()[before], first);
        EXPECT_EQ(lua_tonumber(state, 1), static_cast<lua_Number>(before + 2));
        EXPECT_EQ(AddressAt(2), first);
        EXPECT_EQ(AddressAt(3), second);
    }
}
