#pragma once

// The level the saved-game seed "scene" holds and replays are played from:
// the lively test scene (LivelyScene.h) in the shared game's window.

#include "FuzzSupport.h"
#include "LivelyScene.h"

namespace FuzzSupport
{
    inline void BuildScene(FuzzGame& game)
    {
        TestScenes::BuildLivelyScene(game, 32, 24);
    }
}
