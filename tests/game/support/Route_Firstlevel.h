#pragma once

// The first level's route with a watcher: the same play as
// Routes::PlayFirstlevel, calling watch after every frame it steps, so a
// test can look at what the player sees along the way.

#include "Routes.h"

#include <functional>

namespace Routes
{
    ::testing::AssertionResult PlayFirstlevel(PlayTest::Session& play, const std::function<void()>& watch);
}
