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
        // From the second checkpoint's row, lobbing arrows over the herbs
        // onto the boss at his post until he falls.
        Boss,
        // Down into his arena and up the travelators to the portal, until
        // the level ends.
        ToPortal,
    };

    // Plays one leg from where the one before it ended.
    ::testing::AssertionResult PlayLeg(PlayTest::Session& play, Leg leg);
}
