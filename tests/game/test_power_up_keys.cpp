// The power-up keys held down in the first level, as the HUD counts their
// uses: a key held for seconds spends one use, not one a frame. Rapid fire
// (key 1) starts on the press alone, so when its 5 s run out with the key
// still down nothing starts again. (Prayer, key 2, starts whenever the key
// is down and none is running: held past its 10 s it starts the next one.)

#include "PlayTest.h"

#include "Brevonia_Input.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct HeldPowerUpKey
    {
        const char* what;
        int key;
        int32_t MyGame::*uses;
        const char* hudLine;
        const char* label;
        int heldFrames;
        int32_t spent;
    };
}

TEST_F(PlayTestFixture, AHeldPowerUpKeySpendsOneUsePerPress)
{
    namespace Keys = Brevonia::Keys;
    constexpr int32_t Uses = 4;
    const HeldPowerUpKey rows[] = {
        {"1 held for 7 s, past the end of its run", Keys::Number1, &MyGame::rapidfires, "rapidfire",
         "Rapidfire (Key1): ", 420, 1},
        {"2 held for 5 s, within one prayer", Keys::Number2, &MyGame::prayers, "prayers", "Prayer(Key2): ", 300, 1},
    };
    PlayTest::Session play(MyGame::Level_menu);
    for (const HeldPowerUpKey& row : rows)
    {
        SCOPED_TRACE(row.what);
        play.GoToLevel(MyGame::Level_firstlevel);
        MyGame& game = play.Game();
        game.*row.uses = Uses;
        play.Step();
        ASSERT_EQ(PlayTest::TextOf(play, row.hudLine), row.label + std::to_string(Uses));

        play.HoldKey(row.key);
        play.Step(row.heldFrames);
        play.ReleaseKey(row.key);
        play.Step();
        EXPECT_EQ(game.*row.uses, Uses - row.spent);
        EXPECT_EQ(PlayTest::TextOf(play, row.hudLine), row.label + std::to_string(Uses - row.spent));
    }
}
