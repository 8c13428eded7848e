#pragma once

// The scripting host. A LuaScript is one script: a thread of the master
// script state with a globals table of its own whose misses fall back to the
// master's globals, and the compiled chunk it runs, kept so that another
// object using the same file runs it without compiling again.
//
// The application provides the master state (SetMasterState, or
// CreateMasterState for a ready one); without it no script can be created
// and every operation here fails quietly.
//
// Nothing here lets a script error unwind through C++ code: chunks and hooks
// run in protected calls. A script that fails to compile, or whose top level
// fails, is reported and is not running; a hook that is missing or fails is
// reported and skipped.
//
// Every call from the engine into a script (a chunk's top level, a hook, a
// function another script calls) is counted while it runs: at most
// MaxNesting are open at once, whatever threads they run on (a script's
// entry may make the engine call another script, whose entry calls a third,
// and so on: copies made in "OnClone", ObjectFunction chains). One call more
// is not made and is reported as a script error. A script with a call open
// is not started again (IsInCall): its thread is in the middle of a call.
//
// Points, vectors and colours cross to scripts as tables made by the script
// globals "CreatePoint", "CreateVector" and "CreateColor", with the number
// fields "X", "Y" or "R", "G", "B", "A" and a string field "className".
//
// Engine objects cross as userdata that hold no reference (Core_ScriptFaces.h).
// An object a script makes (a Clone entry's copy) therefore belongs to no one
// until the script adds it somewhere (a layer, a control, a managed list,
// another holder that counts it): one the script drops before that is never
// freed. A holder a script fills counts what it holds; an object its owner
// holds without counting (the running game) stays its owner's.

#include "Core_Object.h"
#include "Core_String.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct lua_State;

class LuaScript : public Core::Object
{
public:
    // The master state is the application's; the host only reads it.
    static void SetMasterState(lua_State* state);
    // A new master state with the base, table, string and math libraries,
    // "CreatePoint", "CreateVector" and "CreateColor", and the game-object,
    // text, camera, ray, line, keyboard and mouse tables registered. The caller closes it (lua_close)
    // after every script made on it has been deleted.
    static lua_State* CreateMasterState();

    // Constructs a script and appends it to the live list; null when there
    // is no master state.
    static LuaScript* CreateScript();
    // Removes the script from the live list and deletes it; a script not in
    // the list is left alone.
    static void DeleteScript(LuaScript* script);
    // The first live script compiled from exactly this path, or null.
    static LuaScript* FindScript(const Core::String& path);
    static const std::vector<LuaScript*>& GetScripts();

    ~LuaScript() override;

    // Compiles the file and keeps its binary chunk; the loaded function is
    // left on the thread's stack. A failure shows the "Script Error" box and
    // asks the application to quit; it returns false and leaves nothing on
    // the stack.
    bool Compile(const Core::String& path);
    // Compiles the file and runs its top level once. Running only when both
    // succeed.
    bool RunFile(const Core::String& path);
    // Runs the chunk another script compiled (chunk name "loaded_chunk")
    // and keeps a copy of it. Running only when it loads and runs.
    bool RunCached(const LuaScript* other);
    // The same two for a script a peer named: a failure shows no box and
    // asks nothing of the application; its text is left in failure.
    bool RunFileQuietly(const Core::String& path, Core::String& failure);
    bool RunCachedQuietly(const LuaScript* other, Core::String& failure);
    // True unless the script is running.
    bool IsInvalid() const { return scriptState != 1; }
    // Whether a call from the engine into this script is open (its hook,
    // its top level, a function of it another script called).
    bool IsInCall() const { return openCalls > 0; }

    // The most calls from the engine into scripts that are open at once.
    static constexpr int MaxNesting = 64;
    // Whether one more call into a script would stay within MaxNesting.
    static bool HasNestingRoom() { return nesting < MaxNesting; }
    // What a call past the bound is refused with.
    static constexpr const char* NestingRefusal = "scripts call into scripts deeper than the engine allows";

    // lua_pcall on the script's thread of the function under its arguments,
    // counted as a call into the script. Past the nesting bound the function
    // and its arguments are taken away and the answer is LUA_ERRRUN with a
    // message on the stack, as a failed call leaves it.
    int ProtectedCall(int arguments, int results);

    lua_State* GetThread() const { return thread; }
    const Core::String& GetFileName() const { return fileName; }
    uint32_t GetChunkSize() const { return static_cast<uint32_t>(chunkBytes.size()); }

    // Pushes the object with its own PushToScript and stores it as a global
    // of this script (as "self").
    void SetGlobalObject(const char* name, Core::Object* object);

    // Calls a global function of the script with no results. False, with
    // the call skipped, when the script is not running or the function is
    // missing or fails (both are reported).
    bool CallHook(const char* hook);
    bool CallHook(const char* hook, float value);
    bool CallHook(const char* hook, Core::Object* argument);
    // Calls the hook with value and reads its two results as a point and a
    // vector table; false (both untouched) when the call cannot be made.
    bool CallForPointAndVector(const char* hook, float value, Math::Point2D& point, Math::Vector2D& vector);

    // Table values. Reading a non-table gives (0, 0) or (0, 0, 0, 1).
    static Math::Vector2D ReadVector2D(lua_State* state, int index);
    static Math::Point2D ReadPoint2D(lua_State* state, int index);
    static Math::Color ReadColor(lua_State* state, int index);
    // Each leaves the new table on the stack and returns its index; without
    // the script's constructor the table is made here, with its className.
    static int PushVector2D(lua_State* state, float x, float y);
    static int PushPoint2D(lua_State* state, float x, float y);
    static int PushColor(lua_State* state, float r, float g, float b, float a);

    // Copies values from one script state's stack onto another's. In
    // argument mode the values from index 3 up; otherwise, when 0 < count <
    // the number of values, the top count values, else indices 1 .. count.
    // Functions and threads are skipped; returns how many were counted.
    static int CopyValues(lua_State* from, lua_State* to, bool argumentMode, int count);

    // Property accessors of record classes: the getter pushes the member
    // (one result), the setter stores argument 3 (no result).
    static int GetFloatProperty(lua_State* state, const float& member);
    static int SetFloatProperty(lua_State* state, float& member);
    static int GetBoolProperty(lua_State* state, const uint8_t& member);
    static int SetBoolProperty(lua_State* state, uint8_t& member);
    static int GetIntProperty(lua_State* state, const int32_t& member);
    static int SetIntProperty(lua_State* state, int32_t& member);

    // Shows a script failure ("Script Error") without stopping the program.
    static void ReportError(const char* text);

private:
    // Counts one call into the script while it lives.
    class CallScope;

    LuaScript();
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Resumes the thread once with the function on its stack.
    bool RunLoadedChunk();
    // Pushes the global function hook; false (nothing pushed) when missing.
    bool PushHook(const char* hook);
    bool CallPushedHook(const char* hook, int arguments, int results);
    // The first failure of a script is shown in a box; later ones, which a
    // per-frame hook would repeat every frame, go to the error output.
    void ReportFailure(const Core::String& text);
    // Where a quiet run keeps its failure instead (null otherwise).
    Core::String* quietFailure = nullptr;

    lua_State* thread = nullptr;
    int threadReference = -1;         // keeps the thread alive in the master's registry
    int scriptState = 0;              // 1 while running
    int openCalls = 0;                // calls into the script now running
    static int nesting;               // calls into any script now running
    std::vector<uint8_t> chunkBytes;
    Core::String fileName;
    bool failureShown = false;
    std::vector<Core::String> missingHooksReported;
};
