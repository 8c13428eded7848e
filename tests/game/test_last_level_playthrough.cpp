// The final level played through by keyboard and mouse, as a player would.

#include "PlayTest.h"
#include "Routes.h"

#include <gtest/gtest.h>

TEST_F(PlayTestFixture, LastLevelPlaythrough)
{
    PlayTest::Session play(MyGame::Level_LastLevel);
    EXPECT_TRUE(Routes::PlayLastLevel(play));
}
