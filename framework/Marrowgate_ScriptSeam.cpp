/*
 * Forwards script calls from game objects to LuaScript and takes on the null and running checks,
 * so callers may hold a null script. StartObjectScript and StartPeerScript share one path: check
 * the name, make the script if there is none, look for a cached chunk, store the owner as "self",
 * then run the chunk. They differ in what they report: the first returns true once the chunk was
 * started, the second passes on whether it ran and why not. Hooks are then called only on a script
 * that IsRunning accepts.
 */
#include "Marrowgate_ScriptSeam.h"

#include "Lua_ScriptEngine.h"

// The script host serves the game objects through these calls. Without a
// master script state no script can be created, so every object then runs
// without one and each call below is skipped.

namespace Marrowgate
{
    namespace ScriptSeam
    {
        LuaScript* CreateScript()
        {
            return LuaScript::CreateScript();
        }

        void DeleteScript(LuaScript* script)
        {
            if (script != nullptr)
                LuaScript::DeleteScript(script);
        }

        LuaScript* FindScript(const Core::String& path)
        {
            return LuaScript::FindScript(path);
        }

        bool IsRunning(const LuaScript* script)
        {
            return script != nullptr && !script->IsInvalid();
        }

        bool IsInCall(const LuaScript* script)
        {
            return script != nullptr && script->IsInCall();
        }

        void RunFile(LuaScript* script, const Core::String& path)
        {
            if (script != nullptr)
                script->RunFile(path);
        }

        void RunCached(LuaScript* script, LuaScript* cached)
        {
            if (script != nullptr && cached != nullptr)
                script->RunCached(cached);
        }

        void SetGlobalObject(LuaScript* script, const Core::String& name, Core::Object* object)
        {
            if (script != nullptr)
                script->SetGlobalObject(name.c_str(), object);
        }

        bool IsScriptName(const Core::String& scriptName)
        {
            // Each part between separators is compared whole, with either slash as separator:
            // "ai/../x.lua" gives "ai" from 0 to 2, then ".." from 3 to 5 and is refused, while
            // "boss..lua" passes. After the last part start becomes size + 1, which ends the loop;
            // an empty name gets through it and is refused by the final return.
            std::size_t start = 0;
            while (start <= scriptName.size())
            {
                std::size_t end = scriptName.find_first_of("\\/", start);
                if (end == Core::String::npos)
                    end = scriptName.size();
                if (scriptName.compare(start, end - start, "..") == 0)
                    return false;
                start = end + 1;
            }
            return !scriptName.empty();
        }

        bool StartObjectScript(LuaScript*& script, LuaScript*& cachedScript, Core::Object* self,
                               const Core::String& directory, const Core::String& scriptName)
        {
            if (!IsScriptName(scriptName))
                return false;
            // Made once and kept in the caller's variable, so a second start runs the new chunk in
            // the same script.
            if (script == nullptr)
                script = CreateScript();
            if (script == nullptr)
                return false;
            Core::String path = directory + "\\Resources\\Scripts\\" + scriptName;
            cachedScript = FindScript(path);
            // The chunk's top level may already use "self", so the global has to be stored before
            // the chunk runs.
            SetGlobalObject(script, "self", self);
            if (cachedScript != nullptr)
                RunCached(script, cachedScript);
            else
                RunFile(script, path);
            return true;
        }

        bool StartPeerScript(LuaScript*& script, LuaScript*& cachedScript, Core::Object* self,
                             const Core::String& directory, const Core::String& scriptName, Core::String& failure)
        {
            if (!IsScriptName(scriptName))
            {
                failure = "its name is not one below the scripts folder";
                return false;
            }
            if (script == nullptr)
                script = CreateScript();
            if (script == nullptr)
                return true;
            const Core::String path = directory + "\\Resources\\Scripts\\" + scriptName;
            cachedScript = FindScript(path);
            SetGlobalObject(script, "self", self);
            const bool ran = cachedScript != nullptr ? script->RunCachedQuietly(cachedScript, failure)
                                                     : script->RunFileQuietly(path, failure);
            // Gives the caller a reason even when the quiet run supplied none.
            if (!ran && failure.empty())
                failure = "it does not run";
            return ran;
        }

        void CallHook(LuaScript* script, const char* hook)
        {
            if (IsRunning(script))
                script->CallHook(hook);
        }

        void CallHook(LuaScript* script, const char* hook, float value)
        {
            if (IsRunning(script))
                script->CallHook(hook, value);
        }

        void CallHook(LuaScript* script, const char* hook, Core::Object* argument)
        {
            if (IsRunning(script))
                script->CallHook(hook, argument);
        }

        bool CallForPointAndVector(LuaScript* script, const char* hook, float value, Math::Point2D& point,
                                   Math::Vector2D& vector)
        {
            // The && stops before the call when the script is not running, which leaves point and
            // vector as they were.
            return IsRunning(script) && script->CallForPointAndVector(hook, value, point, vector);
        }
    }
}
