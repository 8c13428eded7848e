#include "PlayTest.h"

#include "Brevonia_SEclass.h"
#include "Brevonia_ambience.h"

#include <gtest/gtest.h>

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
