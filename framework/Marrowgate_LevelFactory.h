#pragma once

// The creator of a game's levels. The concrete game supplies one; the game
// asks it for the level of an index whenever a level starts.

#include "Core_Object.h"
#include "Core_String.h"

#include <cstdint>

namespace Marrowgate
{
    class Level;

    class LevelFactory : public Core::Object
    {
    public:
        virtual uint32_t GetLevelsCount() = 0;
        // A new level for index (null for an unknown index). Building it also
        // builds its collision actors, which the game collects as assets.
        virtual Level* CreateLevel(uint32_t index) = 0;
        // The last step of a level's build, with the level's index.
        virtual void OnLevelCreated(uint32_t index) { (void)index; }
        // Forgets everything the previous level left in the game's state.
        virtual void ResetLevelData() = 0;
        // The index of a level name; false for an unknown name.
        virtual bool GetLevelIndex(const Core::String& name, uint32_t& index) = 0;
    };
}
