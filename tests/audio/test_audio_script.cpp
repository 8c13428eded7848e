// The script entries of sounds and jukeboxes, called from Lua on a real
// sound and a real jukebox playing through the test's engine.

#include "Audio_ObjectFixture.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"

#include <lua.hpp>

#include <string>

using namespace AudioTest;

namespace
{
    class AudioScriptTest : public AudioObjectTest
    {
    protected:
        void SetUp() override
        {
            AudioObjectTest::SetUp();
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
        }

        void TearDown() override
        {
            if (state != nullptr)
                lua_close(state);
            AudioObjectTest::TearDown();
        }

        // Runs code with the object as the global "object"; the code's error,
        // if any, fails the test.
        void Run(Core::Object& object, const std::string& code)
        {
            object.PushToScript(state);
            lua_setglobal(state, "object");
            ASSERT_EQ(luaL_dostring(state, code.c_str()), 0) << lua_tostring(state, -1);
        }

        // The value of an expression, evaluated after Run, as text.
        std::string Eval(const std::string& expression)
        {
            const std::string code = "return tostring(" + expression + ")";
            if (luaL_dostring(state, code.c_str()) != 0)
            {
                std::string error = lua_tostring(state, -1);
                lua_pop(state, 1);
                return "error: " + error;
            }
            std::string value = lua_tostring(state, -1);
            lua_pop(state, 1);
            return value;
        }

        // How many entries the metatable registered under word offers.
        int EntryCount(const char* word)
        {
            lua_getfield(state, LUA_REGISTRYINDEX, word);
            if (!lua_istable(state, -1))
            {
                lua_pop(state, 1);
                return -1;
            }
            lua_getfield(state, -1, "__index");
            int count = 0;
            lua_pushnil(state);
            while (lua_next(state, -2) != 0)
            {
                ++count;
                lua_pop(state, 1);
            }
            lua_pop(state, 2);
            return count;
        }

        lua_State* state = nullptr;
    };

    struct Case
    {
        const char* code;        // run with "object" set
        const char* expression;  // then evaluated
        const char* expected;
    };
}

TEST_F(AudioScriptTest, MasterStateKnowsTheSoundAndJukeBoxTables)
{
    // The 108 game-object entries, the sound's own 14 and "Clone".
    EXPECT_EQ(EntryCount("Sound"), 123);
    EXPECT_EQ(EntryCount("JukeBox"), 17);

    Marrowgate::Sound sound(WriteResourceTone("tables.wav", 0.2, 0.3), 0, 1.0f, false, 0.0f, false);
    Run(sound, "");
    for (const char* entry : {"ObjectFunction", "GetNetworkOwner", "IsMyCircleCollided", "LoadNetworkData", "GetLooping",
                              "Clone"})
        EXPECT_EQ(Eval(std::string("type(object.") + entry + ")"), "function") << entry;
    // Only the plain game-object table changes network owners or hands out hit records.
    for (const char* entry : {"ChangeNetworkOwner", "GetCollidedSpriteData", "PlayMusic"})
        EXPECT_EQ(Eval(std::string("object.") + entry), "nil") << entry;
}

TEST_F(AudioScriptTest, SoundEntriesDriveTheSound)
{
    const Core::String path = WriteResourceTone("entries.wav", 3.0, 0.3);
    Marrowgate::Sound sound(path, 0, 1.0f, false, 0.0f, false);
    ASSERT_NE(sound.GetSoundData(), nullptr);
    const Case cases[] = {
        {"", "object:GetFileName()", path.c_str()},
        {"", "object:IsPlaying()", "false"},
        {"object:SetVolume(0.5)", "object:GetVolume()", "0.5"},
        {"object:SetVolume(-1)", "object:GetVolume()", "0.5"},     // negative volumes are ignored
        {"object:SetVolume()", "object:GetVolume()", "0.5"},       // nothing without an argument
        {"object:SetVolume(0/0)", "object:GetVolume()", "0.5"},    // nor with one that is no number
        {"object:SetPitch(2)", "object:GetPitch()", "2"},
        {"object:SetPitch(0)", "object:GetPitch()", "2"},          // pitches of 0 or less are ignored
        {"object:SetPitch(0/0)", "object:GetPitch()", "2"},
        {"object:SetIntensity(-3)", "object:GetIntensity()", "-3"}, // no range check
        {"object:SetLooping(true)", "object:GetLooping()", "true"},
        {"object:SetLooping()", "object:GetLooping()", "true"},
        {"object:Play()", "object:IsPlaying()", "true"},
        {"", "object:GetVolume()", "0.5"},                          // now the source's gain
        {"object:Pause()", "object:IsPlaying()", "false"},
        {"object:Play()", "object:IsPlaying()", "true"},            // a paused sound resumes
        {"object:Rewind()", "object:IsPlaying()", "true"},
        {"object:Play(true)", "object:IsPlaying()", "true"},        // restarts
        {"object:Stop()", "object:IsPlaying()", "false"},
        {"object:SetPositionX(4)", "object:GetPositionX()", "4"},   // a shared game-object entry
        {"", "pcall(object.SetVolume, object, 'loud')", "false"},   // numbers are checked
    };
    for (const Case& c : cases)
    {
        Run(sound, c.code);
        EXPECT_EQ(Eval(c.expression), c.expected) << c.code << " ; " << c.expression;
    }
    EXPECT_FLOAT_EQ(sound.GetIntensity(), -3.0f);
    ASSERT_NE(sound.GetSource(), nullptr);
    EXPECT_FLOAT_EQ(sound.GetSource()->GetPitch(), 2.0f);
    EXPECT_TRUE(sound.GetSource()->IsLooping());
}

TEST_F(AudioScriptTest, CloneEntryGivesAnIdleSoundOfTheSameFile)
{
    Marrowgate::Sound sound(WriteResourceTone("clone.wav", 1.0, 0.3), 2, 7.0f, true, 0.0f, false);
    sound.SetName("bell");
    sound.SetVolume(0.25f);
    Run(sound, "object:Play() copy = object:Clone()");
    EXPECT_EQ(Eval("copy:GetFileName() == object:GetFileName()"), "true");
    EXPECT_EQ(Eval("copy:GetName()"), "bell");
    EXPECT_EQ(Eval("copy:GetVolume()"), "0.25");
    EXPECT_EQ(Eval("copy:GetIntensity()"), "7");
    EXPECT_EQ(Eval("copy:GetLooping()"), "true");
    EXPECT_EQ(Eval("copy:IsPlaying()"), "false");  // no source of its own until it plays

    // The copy made by the script belongs to nobody: release it.
    lua_getglobal(state, "copy");
    auto* copy = static_cast<Core::Object*>(*static_cast<void**>(lua_touserdata(state, -1)));
    lua_pop(state, 1);
    ASSERT_NE(dynamic_cast<Marrowgate::Sound*>(copy), nullptr);
    EXPECT_EQ(static_cast<Marrowgate::Sound*>(copy)->GetSoundData(), sound.GetSoundData());
    delete copy;
}

TEST_F(AudioScriptTest, JukeBoxEntriesDriveTheMusic)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 3.0, 0.3), WriteResourceTone("b.wav", 3.0, 0.3),
                    WriteResourceTone("c.wav", 3.0, 0.3)});
    box->AddPlaylist("Second")->AddTrack(box->GetSoundData()[1]->GetFileName(), box->GetSoundData()[1]);
    const Case cases[] = {
        {"", "object:GetCurrentTrack()", "-1"},
        {"", "object:IsPlaying()", "false"},
        {"", "object:GetMusicVolume()", "0"},                       // no current source
        {"object:PlayMusic()", "object:GetCurrentTrack()", "0"},    // -1 when absent: the jukebox chooses
        {"", "object:IsPlaying()", "true"},
        {"object:PlayMusic(2)", "object:GetCurrentTrack()", "2"},
        {"object:NextTrack()", "object:GetCurrentTrack()", "2"},    // there is no track 3
        {"object:PreviousTrack()", "object:GetCurrentTrack()", "1"},
        {"object:PreviousTrack()", "object:GetCurrentTrack()", "0"},
        {"object:PreviousTrack()", "object:GetCurrentTrack()", "0"},
        {"object:PlayMusic(1e300)", "object:GetCurrentTrack()", "0"}, // no such track: the jukebox chooses
        {"object:PlayMusic(1)", "object:GetCurrentTrack()", "1"},
        {"object:PlayMusic(2^32 + 1)", "object:GetCurrentTrack()", "0"}, // not wrapped round to track 1
        {"object:PlayMusic(0/0)", "object:GetCurrentTrack()", "0"},
        {"object:SetMusicVolume(0.25)", "object:GetMusicVolume()", "0.25"},
        {"object:SetMusicVolume()", "object:GetMusicVolume()", "0.25"},
        // A volume no gain can have is ignored, and the next track still
        // sounds at the volume set before.
        {"object:SetMusicVolume(0/0)", "object:GetMusicVolume()", "0.25"},
        {"object:SetMusicVolume(-1)", "object:GetMusicVolume()", "0.25"},
        {"object:PlayMusic(0)", "object:GetMusicVolume()", "0.25"},
        {"object:SetFadeTime(-3)", "object:GetFadeTime()", "0"},
        {"object:SetFadeTime(1.5)", "object:GetFadeTime()", "1.5"},
        {"object:SetRepeat(true)", "object:GetRepeat()", "true"},
        {"object:SetShuffle(true)", "object:GetShuffle()", "true"},
        {"object:SetShuffle()", "object:GetShuffle()", "true"},
        {"object:PauseMusic()", "object:IsPlaying()", "false"},
        {"object:RewindMusic()", "object:GetCurrentTrack()", "0"},
        {"", "select('#', object:SetCurrentPlaylist())", "0"},
        {"", "object:SetCurrentPlaylist('Missing')", "false"},
        {"", "object:GetCurrentTrack()", "0"},                      // an unknown name changes nothing
        {"", "object:SetCurrentPlaylist('Second')", "true"},
        {"", "object:GetCurrentTrack()", "-1"},                     // the old music stops
        {"object:PlayMusic(0)", "object:GetCurrentTrack()", "0"},
        {"object:StopMusic()", "object:IsPlaying()", "false"},
        {"", "object:GetCurrentTrack()", "-1"},
        {"", "pcall(object.PlayMusic, object, 'first')", "false"},  // numbers are checked
    };
    for (const Case& c : cases)
    {
        Run(*box, c.code);
        EXPECT_EQ(Eval(c.expression), c.expected) << c.code << " ; " << c.expression;
    }
    EXPECT_EQ(box->GetCurrentPlaylist()->GetName(), "Second");
    EXPECT_FALSE(box->IsMeantToPlay());
}
