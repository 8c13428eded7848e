#pragma once

// The binding tables of the sound game object and the jukebox, and their
// registration with a script state. Playlists have no script word of their
// own, and the sound engine is not reached from scripts.

#include "Core_ScriptBinding.h"

namespace Marrowgate
{
    class Sound;
    class JukeBox;

    namespace AudioScriptTables
    {
        // "Sound": the game-object entries, the sound's own 14, then "Clone".
        extern const LuaBinding::Table<Sound> SoundTable;
        // "JukeBox": 17 entries.
        extern const LuaBinding::Table<JukeBox> JukeBoxTable;

        // Registers both metatables in the state's registry.
        void Register(lua_State* state);
    }
}
