/*
 * Hands the sound and jukebox binding tables to a script state, sounds first.
 */
#include "Marrowgate_AudioScriptTables.h"

#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"

namespace Marrowgate::AudioScriptTables
{
    void Register(lua_State* state)
    {
        LuaBinding::Register(state, SoundTable);
        LuaBinding::Register(state, JukeBoxTable);
    }
}
