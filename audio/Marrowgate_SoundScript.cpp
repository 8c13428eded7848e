// The "Sound" script table: the game-object entries every kind shares, the
// sound's own entries, and "Clone" last.

#include "Lua_ScriptEngine.h"
#include "Marrowgate_AudioScriptTables.h"
#include "Marrowgate_ScriptEntries.h"
#include "Marrowgate_Sound.h"

namespace Marrowgate::AudioScriptTables
{
    namespace
    {
        using LuaBinding::CheckFloat;
        using ScriptEntries::Missing;
        using ScriptEntries::PushBool;
        using ScriptEntries::PushNumber;

        int GetFileName(Sound& self, lua_State* state)
        {
            const Core::String& name = self.GetFileName();
            // The length is passed along, so the name does not depend on a closing zero. Lua makes
            // its own copy, and the script's string outlives the sound.
            lua_pushlstring(state, name.data(), name.size());
            return 1;
        }

        int Play(Sound& self, lua_State* state)
        {
            // lua_toboolean gives 0 for an absent argument, so Play() without one does not
            // restart. In Lua the number 0 counts as true, so Play(0) does. Whether the sound
            // started is not passed on to the script.
            self.Play(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int Stop(Sound& self, lua_State*)
        {
            self.Stop();
            return 0;
        }

        int Pause(Sound& self, lua_State*)
        {
            self.Pause();
            return 0;
        }

        int Rewind(Sound& self, lua_State*)
        {
            self.Rewind();
            return 0;
        }

        int IsPlaying(Sound& self, lua_State* state) { return PushBool(state, self.IsPlaying()); }

        int SetVolume(Sound& self, lua_State* state)
        {
            // A call without a value leaves the volume alone. Negative values and NaN get as far
            // as Sound::SetVolume, which ignores them without raising a script error.
            if (!Missing(state, 1))
                self.SetVolume(CheckFloat(state, 1));
            return 0;
        }

        int GetVolume(Sound& self, lua_State* state) { return PushNumber(state, self.GetVolume()); }

        int SetPitch(Sound& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetPitch(CheckFloat(state, 1));
            return 0;
        }

        int GetPitch(Sound& self, lua_State* state) { return PushNumber(state, self.GetPitch()); }

        int SetIntensity(Sound& self, lua_State* state)
        {
            // The value is stored unfiltered, unlike volume and pitch, and reaches a playing
            // source at the next UpdateFrame.
            if (!Missing(state, 1))
                self.SetIntensity(CheckFloat(state, 1));
            return 0;
        }

        int GetIntensity(Sound& self, lua_State* state) { return PushNumber(state, self.GetIntensity()); }

        int SetLooping(Sound& self, lua_State* state)
        {
            // The test matters here because lua_toboolean turns an absent argument into false, and
            // a bare SetLooping() would switch looping off.
            if (!Missing(state, 1))
                self.SetLooping(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GetLooping(Sound& self, lua_State* state) { return PushBool(state, self.GetLooping()); }

        // As for every game-object kind: a copy that has a script takes itself
        // as "self" and runs the source script's chunk (no "Constructor").
        int Clone(Sound& self, lua_State* state)
        {
            Sound* clone = self.Clone();
            if (LuaScript* script = clone->GetScript())
            {
                // Set before the chunk runs, since its top-level code may already use "self".
                script->SetGlobalObject("self", clone);
                script->RunCached(self.GetScript());
            }
            GameAccess::KeepScriptCopy(clone);
            // Leaves the clone on the Lua stack as the one result that the return value announces.
            clone->PushToScript(state);
            return 1;
        }

        // The entries name the free functions above, which take the sound as self and find the
        // script's first argument at index 1. The null row closes the list, so new entries go
        // before it.
        const LuaBinding::Row<Sound> soundRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(Sound),
            MARROW_ROWS_ADD_MANAGED_OBJECT(Sound),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(Sound),
            MARROW_ROWS_COLLIDED(Sound),
            MARROW_ROWS_SCRIPT(Sound),
            MARROW_ROWS_NETWORK_DATA(Sound),
            {"GetFileName", &GetFileName},
            {"Play", &Play},
            {"Stop", &Stop},
            {"Pause", &Pause},
            {"Rewind", &Rewind},
            {"IsPlaying", &IsPlaying},
            {"SetVolume", &SetVolume},
            {"GetVolume", &GetVolume},
            {"SetPitch", &SetPitch},
            {"GetPitch", &GetPitch},
            {"SetIntensity", &SetIntensity},
            {"GetIntensity", &GetIntensity},
            {"SetLooping", &SetLooping},
            {"GetLooping", &GetLooping},
            {"Clone", &Clone},
            {nullptr, nullptr},
        };
    }

    // The name matches the one Sound::PushToScript passes, which ties pushed sounds to these
    // entries; change both together.
    const LuaBinding::Table<Sound> SoundTable{"Sound", soundRows};
}
