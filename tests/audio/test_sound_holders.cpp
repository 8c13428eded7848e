// What a level's sounds and jukebox do once let go, from C++ and from
// scripts: a sound its level has released (destroyed, taken out of its
// layer, its level switched, its game loaded over) starts no more, as no
// frame step would ever give its source back; a sound in no layer outlives
// the source a switch or a load takes from it, silent until played again;
// and a level takes nothing but a jukebox as its jukebox, whose record would
// otherwise never load again.

#include "../framework/saved_game_support.h"
#include "../framework/script_test_support.h"
#include "Audio_ObjectFixture.h"

#include "Lua_ScriptEngine.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"
#include "Sound_Source.h"

#include <lua.hpp>

#include <functional>

namespace
{
    using GameTest::TestFactory;
    using GameTest::TestGame;

    class SoundHoldersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display";
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            game->Step();
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
        }

        void TearDown() override
        {
            if (game)
                game->Shutdown();
            game.reset();
            if (state != nullptr)
                lua_close(state);
        }

        Marrowgate::Layer* Middle() { return game->GetCurrentLevel()->GetLayer(1); }

        AudioTest::ResourceTones tones;
        MessageBoxCapture boxes;
        TestFactory factory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
    };

    // How a level lets go of one of its sounds.
    struct Release
    {
        const char* route;
        std::function<void(TestGame&, Marrowgate::Sound&)> run;
        // The level ends: the engine lets go of every source.
        bool endsTheLevel;
    };

    const Release releases[] = {
        {"destroyed", [](TestGame& game, Marrowgate::Sound& sound) {
             sound.Destroy();
             game.Step();
         },
         false},
        {"taken out of its layer",
         [](TestGame& game, Marrowgate::Sound& sound) {
             game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(&sound);
             game.Step();
         },
         false},
        {"its level switched",
         [](TestGame& game, Marrowgate::Sound&) {
             game.GoToLevel(1);
             game.Step();
         },
         true},
        {"its game loaded over",
         [](TestGame& game, Marrowgate::Sound&) {
             ASSERT_TRUE(GameTest::LoadSavedBytes(game, GameTest::SavedBytes(game)));
             game.Step();
         },
         true},
    };

    TEST_F(SoundHoldersTest, ASoundItsLevelReleasedStartsNoMore)
    {
        const Core::String file = tones.Write("released.wav", 2.0, 0.01);
        for (const Release& release : releases)
        {
            SCOPED_TRACE(release.route);
            Core::SmartPtr<Marrowgate::Sound> sound = new Marrowgate::Sound(file, 0, 1.0f, true, 0.0f, false);
            Middle()->AddGameObject(sound.Get());
            game->Step();
            ASSERT_TRUE(sound->Play(false));
            release.run(*game, *sound);
            ASSERT_TRUE(sound->IsReleased());
            EXPECT_FALSE(sound->IsPlaying());
            const std::size_t sources = game->GetSoundEngine()->GetSourceCount();

            ScriptSupport::SetGlobal(state, "sound", sound.Get());
            EXPECT_FALSE(sound->Play(false));
            EXPECT_FALSE(sound->Play(true));
            EXPECT_EQ(ScriptSupport::RunChunk(state, "sound:Play() sound:Play(true)"), "");
            EXPECT_EQ(ScriptSupport::RunChunk(state, "playing = sound:IsPlaying()"), "");
            lua_getglobal(state, "playing");
            EXPECT_FALSE(lua_toboolean(state, -1));
            lua_pop(state, 1);
            EXPECT_EQ(sound->GetSource(), nullptr);
            EXPECT_EQ(game->GetSoundEngine()->GetSourceCount(), sources);
        }
    }

    // A sound no layer holds (the program or a script keeps it) is never
    // released: across a switch or a load it lives on while the engine lets
    // go of every source. It must not reach the source it played through
    // (AddressSanitizer says so): it is silent, and plays again when asked.
    TEST_F(SoundHoldersTest, ASoundInNoLayerOutlivesItsSourceAcrossASwitchOrALoad)
    {
        const Core::String file = tones.Write("in-no-layer.wav", 2.0, 0.01);
        for (const Release& release : releases)
        {
            if (!release.endsTheLevel)
                continue;
            SCOPED_TRACE(release.route);
            Core::SmartPtr<Marrowgate::Sound> sound = new Marrowgate::Sound(file, 0, 1.0f, true, 0.0f, false);
            ScriptSupport::SetGlobal(state, "sound", sound.Get());
            ASSERT_TRUE(sound->Play(false));
            sound->SetVolume(0.5f);
            game->Step();
            ASSERT_TRUE(sound->IsPlaying());
            release.run(*game, *sound);
            ASSERT_FALSE(sound->IsReleased());

            EXPECT_FALSE(sound->IsPlaying());
            EXPECT_EQ(ScriptSupport::RunChunk(state, "playing = sound:IsPlaying() sound:SetPitch(2)"), "");
            lua_getglobal(state, "playing");
            EXPECT_FALSE(lua_toboolean(state, -1));
            lua_pop(state, 1);
            EXPECT_EQ(sound->GetSource(), nullptr);
            EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
            EXPECT_FLOAT_EQ(sound->GetPitch(), 2.0f);

            ASSERT_TRUE(sound->Play(false));
            game->Step();
            EXPECT_TRUE(sound->IsPlaying());
            ASSERT_NE(sound->GetSource(), nullptr);
            EXPECT_FLOAT_EQ(sound->GetSource()->GetGain(), 0.5f);
            sound->Stop();
        }
    }

    TEST_F(SoundHoldersTest, ALevelTakesNothingButAJukeBoxAsItsJukeBox)
    {
        Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
        box->SetTracks({tones.Write("music.wav", 6.0, 0.1)});
        game->GetCurrentLevel()->SetJukeBox(box.Get());
        ASSERT_TRUE(box->PlayMusic(0));
        auto* sound = new Marrowgate::Sound(tones.Write("sound.wav", 1.0, 0.1), 0, 1.0f, false, 0.0f, false);
        Middle()->AddGameObject(sound);
        game->Step();

        ScriptSupport::SetGlobal(state, "level", game->GetCurrentLevel());
        ScriptSupport::SetGlobal(state, "sound", sound);
        ScriptSupport::SetGlobal(state, "camera", GameTest::Find(*game, "camera"));
        ScriptSupport::SetGlobal(state, "layer", Middle());
        ScriptSupport::SetGlobal(state, "game", static_cast<Marrowgate::Game*>(game.get()));
        for (const char* other : {"sound", "camera", "layer", "level", "game", "level:GetViewport(0)", "5", "'music'"})
        {
            SCOPED_TRACE(other);
            EXPECT_EQ(ScriptSupport::RunChunk(state, std::string("level:CreateJukeBox(") + other + ")"), "");
            EXPECT_EQ(game->GetCurrentLevel()->GetJukeBox(), box.Get());
            EXPECT_TRUE(box->IsPlaying());
        }
        game->GetCurrentLevel()->SetJukeBox(sound);
        EXPECT_EQ(game->GetCurrentLevel()->GetJukeBox(), box.Get());

        ASSERT_TRUE(GameTest::LoadSavedBytes(*game, GameTest::SavedBytes(*game)));
        EXPECT_NE(dynamic_cast<Marrowgate::JukeBox*>(game->GetCurrentLevel()->GetJukeBox()), nullptr);
    }
}
