#pragma once

// A player's way through each playable level, by keyboard and mouse only,
// through the real game frame. Each route starts where the level starts
// (the game has switched to it and stepped once) and ends when the level
// ends: the game switches to "LevelClear" (or "gameclear" after the final
// level). It keeps the run variables as it goes, so the whole game can be
// played by running the routes one after another. A failure says where
// the archer got stuck.

#include "PlayTest.h"

#include <gtest/gtest.h>

namespace Routes
{
    ::testing::AssertionResult PlayFirstlevel(PlayTest::Session& play);
    ::testing::AssertionResult PlayLevel0(PlayTest::Session& play);
    ::testing::AssertionResult PlayLastLevel(PlayTest::Session& play);
}
