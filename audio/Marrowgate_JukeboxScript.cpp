// The "JukeBox" script table.

#include "Marrowgate_AudioScriptTables.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_ScriptEntries.h"
#include "Math_Truncate.h"

#include <cstdint>

namespace Marrowgate::AudioScriptTables
{
    namespace
    {
        using LuaBinding::CheckFloat;
        using ScriptEntries::Missing;
        using ScriptEntries::PushBool;
        using ScriptEntries::PushNumber;

        // A track index from a script number; one that no track can have
        // (out of range, not a number) becomes -1, which lets the jukebox
        // choose, as any invalid index does.
        int32_t TrackIndexAt(lua_State* state, int index)
        {
            // Raises a script error when the argument cannot be read as a number.
            const lua_Number value = luaL_checknumber(state, index);
            // Written as a negated range test because every comparison with a not-a-number value
            // is false; the plain opposite test would let it through to the conversion.
            if (!(value > INT32_MIN && value < INT32_MAX))
                return -1;
            // Indices count from 0, unlike Lua's own arrays, so a script's 1 means the second
            // track.
            return Math::TruncateToInt32(value);
        }

        // Index 1 is the script's first argument, as the jukebox arrives separately as self.
        // Whether a track started is not returned.
        int PlayMusic(JukeBox& self, lua_State* state)
        {
            self.PlayMusic(Missing(state, 1) ? -1 : TrackIndexAt(state, 1));
            return 0;
        }

        int SetCurrentPlaylist(JukeBox& self, lua_State* state)
        {
            // Without a name nothing is returned, so a script sees nil here, not false.
            if (Missing(state, 1))
                return 0;
            std::size_t length = 0;
            const char* name = luaL_checklstring(state, 1, &length);
            // Passing the length keeps a name whole even if it contains a zero byte.
            return PushBool(state, self.SetCurrentPlaylist(Core::String(name, length)));
        }

        int StopMusic(JukeBox& self, lua_State*)
        {
            // The music fades out over the fade time, so it may still be heard after the script
            // call returns.
            self.StopMusic();
            return 0;
        }

        int PauseMusic(JukeBox& self, lua_State*)
        {
            self.PauseMusic();
            return 0;
        }

        int RewindMusic(JukeBox& self, lua_State*)
        {
            self.RewindMusic();
            return 0;
        }

        int IsPlaying(JukeBox& self, lua_State* state) { return PushBool(state, self.IsPlaying()); }

        int SetMusicVolume(JukeBox& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            const float volume = CheckFloat(state, 1);
            // Without a time the new volume applies at once; without a volume the call changes
            // nothing.
            const float time = Missing(state, 2) ? 0.0f : CheckFloat(state, 2);
            self.SetMusicVolume(volume, time);
            return 0;
        }

        int GetMusicVolume(JukeBox& self, lua_State* state) { return PushNumber(state, self.GetMusicVolume()); }

        int SetRepeat(JukeBox& self, lua_State* state)
        {
            // Lua counts everything but nil and false as true, so SetRepeat(0) turns repeat on. A
            // missing argument keeps the present setting.
            if (!Missing(state, 1))
                self.SetRepeat(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GetRepeat(JukeBox& self, lua_State* state) { return PushBool(state, self.GetRepeat()); }

        int SetShuffle(JukeBox& self, lua_State* state)
        {
            // Follows the same truth rule as SetRepeat: the number 0 turns shuffle on.
            if (!Missing(state, 1))
                self.SetShuffle(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GetShuffle(JukeBox& self, lua_State* state) { return PushBool(state, self.GetShuffle()); }

        int SetFadeTime(JukeBox& self, lua_State* state)
        {
            // Affects fades begun later; one already running keeps the rate it was given.
            if (!Missing(state, 1))
                self.SetFadeTime(CheckFloat(state, 1));
            return 0;
        }

        int GetFadeTime(JukeBox& self, lua_State* state) { return PushNumber(state, self.GetFadeTime()); }
        // Counts from 0, and is -1 after a stop.
        int GetCurrentTrack(JukeBox& self, lua_State* state) { return PushNumber(state, self.GetCurrentTrack()); }

        int NextTrack(JukeBox& self, lua_State*)
        {
            self.NextTrack();
            return 0;
        }

        int PreviousTrack(JukeBox& self, lua_State*)
        {
            self.PreviousTrack();
            return 0;
        }

        // The strings are the method names scripts call. The null row ends the list, so new
        // entries belong above it.
        const LuaBinding::Row<JukeBox> jukeBoxRows[] = {
            {"PlayMusic", &PlayMusic},
            {"SetCurrentPlaylist", &SetCurrentPlaylist},
            {"StopMusic", &StopMusic},
            {"PauseMusic", &PauseMusic},
            {"RewindMusic", &RewindMusic},
            {"IsPlaying", &IsPlaying},
            {"SetMusicVolume", &SetMusicVolume},
            {"GetMusicVolume", &GetMusicVolume},
            {"SetRepeat", &SetRepeat},
            {"GetRepeat", &GetRepeat},
            {"SetShuffle", &SetShuffle},
            {"GetShuffle", &GetShuffle},
            {"SetFadeTime", &SetFadeTime},
            {"GetFadeTime", &GetFadeTime},
            {"GetCurrentTrack", &GetCurrentTrack},
            {"NextTrack", &NextTrack},
            {"PreviousTrack", &PreviousTrack},
            {nullptr, nullptr},
        };
    }

    // JukeBox::PushToScript passes the same name, so change both together. A const at namespace
    // scope is private to its file by default; the extern declaration in the included header is
    // what lets Register reach this one.
    const LuaBinding::Table<JukeBox> JukeBoxTable{"JukeBox", jukeBoxRows};
}
