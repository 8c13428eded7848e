#pragma once

// "level0"'s route in legs, for tests that look at the level between them.
// Routes::PlayLevel0 plays them all, in order.

#include "PlayTest.h"

#include <gtest/gtest.h>

namespace Routes::Level0
{
    enum class Leg
    {
        // From the start over the moving platforms onto the first checkpoint's tile.
        ToFirstCheckpoint,
        // Up the climb and over the travelators onto the second checkpoint's row.
        ToSecondCheckpoint,
        // Down into the boss's arena and shoot him down from its travelators,
        // jumping over him as he comes.
        Boss,
        // From where he fell onto the portal, until the level ends.
        ToPortal,
    };

    // Plays one leg from where the one before it ended.
    ::testing::AssertionResult PlayLeg(PlayTest::Session& play, Leg leg);
}
