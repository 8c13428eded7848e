#pragma once

// The binding tables of the game, its levels, layers and viewports, and their
// registration with a script state. Entries given too few arguments, or
// arguments of the wrong kind, do nothing and return no result.

#include "Core_ScriptBinding.h"

namespace Marrowgate
{
    class Game;
    class Level;
    class Layer;
    class Viewport;

    namespace FrameworkScriptTables
    {
        extern const LuaBinding::Table<Game> GameTable;           // "Game", 60 rows
        extern const LuaBinding::Table<Level> LevelTable;         // "Level", 21 rows
        extern const LuaBinding::Table<Layer> LayerTable;         // "Layer", 27 rows
        extern const LuaBinding::Table<Viewport> ViewportTable;   // "Viewport", 20 rows

        // Registers the four metatables in the state's registry.
        void Register(lua_State* state);
    }
}
