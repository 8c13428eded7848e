#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_SEclass.h"
#include "Brevonia_ambience.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

using namespace Brevonia::Content;

// Music plays at 0.8 and effects at 1.0; muting silences both by the next
// frame, and a volume set from elsewhere lasts until the object's update.
TEST_F(PlayTestFixture, SoundsFollowTheMuteSwitch)
{
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    PlayTest::TestLevelFactory::TestLevel level;
    level.rows[1] = {
        SoundRow{.className = "ambience", .name = "bgm", .file = "menu music.wav", .looping = true,
                 .playAtOnce = true},
        SoundRow{.className = "SEclass", .name = "shot", .file = "Gun_DrawSelect_Weapon14.wav"},
    };
    factory->AddLevel(level);
    PlayTest::Session play(factory, 0);
    play.Step();
    auto* music = play.Find<ambience>("bgm");
    auto* effect = play.Find<SEclass>("shot");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(effect->GetVolume(), 1.0f);

    play.Game().muted = true;
    play.Step();
    EXPECT_EQ(music->GetVolume(), 0.0f);
    EXPECT_EQ(effect->GetVolume(), 0.0f);

    play.Game().muted = false;
    effect->SetVolume(0.3f);
    play.Step();
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(effect->GetVolume(), 1.0f);
}

// Each level plays its own music from its build on, and only that: the three
// playable levels and the menu, how-to and shop screens; the other screens
// are silent. Sound effects (the final level's saws sound from its first
// frame) are not music.
TEST_F(PlayTestFixture, EachLevelPlaysItsMusic)
{
    using Playing = std::set<std::pair<std::string, std::string>>;
    struct Case
    {
        uint32_t level;
        Playing music;
    };
    const Case cases[] = {
        {MyGame::Level_opening, {}},
        {MyGame::Level_menu, {{"bgm", "menu music.wav"}}},
        {MyGame::Level_Howto, {{"bgm", "menu music_0.wav"}}},
        {MyGame::Level_firstlevel, {{"bgm", "lvl1 music.wav"}, {"birds", "Amb_Birds_ForestPark_0.wav"}}},
        {MyGame::Level_LevelClear, {}},
        {MyGame::Level_intermediate, {{"sound0", "menu music_1.wav"}}},
        {MyGame::Level_level0, {{"bgm", "lvl2 music.wav"}, {"birds", "Amb_Birds_ForestPark.wav"}}},
        {MyGame::Level_LastLevel, {{"bgm", "factorylevel.wav"}}},
        {MyGame::Level_gameclear, {}},
        {MyGame::Level_credits, {}},
        {MyGame::Level_Gameover, {}},
    };
    PlayTest::Session play;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        play.GoToLevel(c.level);
        ASSERT_EQ(play.LevelIndex(), c.level);
        Playing playing;
        for (uint32_t layer = 0; layer < play.Level()->GetLayersCount(); ++layer)
        {
            Marrowgate::Layer::ObjectList objects;
            play.Level()->GetLayer(layer)->ListGameObjects(objects);
            for (Marrowgate::GameObject* object : objects)
            {
                const auto* sound = dynamic_cast<const Marrowgate::Sound*>(object);
                if (sound == nullptr || dynamic_cast<const SEclass*>(sound) != nullptr || !sound->IsPlaying())
                    continue;
                const std::string path = PlayTest::Str(sound->GetFileName());
                playing.insert({PlayTest::Str(sound->GetName()), path.substr(path.find_last_of("\\/") + 1)});
            }
        }
        EXPECT_EQ(playing, c.music);
    }
}
