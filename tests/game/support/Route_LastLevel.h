#pragma once

// The final level's route with a look-out: the caller is told each time the
// archer passes one of the level's milestones, with the frame it happened in
// (counted from the route's start), and can look at what the player sees.

#include "PlayTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace Routes::LastLevel
{
    enum class Milestone
    {
        TouchPlatformRiding,  // the touch platform carries her right
        IgnitionShotDown,     // the fire-shooting flyer is destroyed
        Teleported,           // she stands where the teleport sent her
        LiftAtTop,            // the band's lift has carried her through the roof
        CheckpointPassed,     // she has walked past the checkpoint
        WallClosed,           // the arena's wall has come down behind her
        BossAwake,            // both halves of the final boss show themselves
        BossDefeated,         // both halves are destroyed
        GameClear,            // the game has switched to the game-clear screen
    };

    using Watcher = std::function<void(Milestone, int frame)>;

    ::testing::AssertionResult Play(PlayTest::Session& play, const Watcher& watch);
}
