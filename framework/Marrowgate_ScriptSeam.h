#pragma once

// The few script-host services the game objects and emitters call: creating,
// finding and deleting scripts, running their chunks, storing globals and
// calling hooks. No master script state exists unless an application makes
// one, so without it every object runs without a script and each call here
// is silent.

#include "Core_String.h"
#include "Math_Vector2D.h"

class LuaScript;

namespace Core
{
class Object;
}

namespace Marrowgate
{
    namespace ScriptSeam
    {
        LuaScript* CreateScript();
        void DeleteScript(LuaScript* script);
        LuaScript* FindScript(const Core::String& path);
        bool IsRunning(const LuaScript* script);
        // Whether a call into the script is open (Lua_ScriptEngine.h): its
        // holder does not start it again then.
        bool IsInCall(const LuaScript* script);
        void RunFile(LuaScript* script, const Core::String& path);
        void RunCached(LuaScript* script, LuaScript* cached);
        // Pushes object with its own PushToScript and stores it as a global.
        void SetGlobalObject(LuaScript* script, const Core::String& name, Core::Object* object);
        // Whether a script name (from a saved game, a peer or a script) stays
        // below the scripts folder: no part of it is "..". Subfolders are
        // fine.
        bool IsScriptName(const Core::String& scriptName);
        // Makes self's script on first use and runs the chunk of
        // directory\Resources\Scripts\scriptName in it (the cached chunk
        // when that file is loaded already, which cachedScript receives) with
        // self as "self". False, and nothing run, without a script host or
        // for a name that would climb out of the scripts folder.
        bool StartObjectScript(LuaScript*& script, LuaScript*& cachedScript, Core::Object* self,
                               const Core::String& directory, const Core::String& scriptName);
        // The same for a script a peer's record names: one that cannot be
        // loaded (a name that would climb out of the scripts folder, a file
        // that is missing or does not compile, a top level that fails)
        // shows no box and asks nothing of the application: false, with
        // the reason in failure. True without a script host, where no
        // object runs a script.
        bool StartPeerScript(LuaScript*& script, LuaScript*& cachedScript, Core::Object* self,
                             const Core::String& directory, const Core::String& scriptName, Core::String& failure);
        // Calls a global function of the script with no results; silent when
        // the script is not running or has no such function.
        void CallHook(LuaScript* script, const char* hook);
        void CallHook(LuaScript* script, const char* hook, float value);
        void CallHook(LuaScript* script, const char* hook, Core::Object* argument);
        // Calls hook (protected) with value and reads its two results as a
        // point table and a vector table; false (both untouched) when the
        // script is not running or the call fails.
        bool CallForPointAndVector(LuaScript* script, const char* hook, float value, Math::Point2D& point,
                                   Math::Vector2D& vector);
    }
}
