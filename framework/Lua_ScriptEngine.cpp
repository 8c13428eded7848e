/*
 * Runs scripts, each as a Lua thread of one master state with a globals table of its own.
 * CreateMasterState builds a state, SetMasterState makes it the one in use, and CreateScript then
 * adds a thread to the live list. RunFile compiles a file, keeps its bytecode for RunCached and
 * runs the top level; once that has ended normally, hooks are called through PushHook, the
 * arguments and CallPushedHook. Failures go to a message box or the error stream, unless a quiet
 * run is collecting the text. The other functions move values between C++ and Lua stacks.
 */
#include "Lua_ScriptEngine.h"

#include "Lua_MathBindings.h"
#include "Collision_ScriptTables.h"
#include "Core_ScriptBinding.h"
#include "Gui_ScriptTables.h"
#include "Internal_Mouse.h"
#include "Marrowgate_AudioScriptTables.h"
#include "Marrowgate_FrameworkScriptTables.h"
#include "Marrowgate_KindScriptTables.h"
#include "Marrowgate_ScriptTables.h"
#include "PAL_FileSystem.h"
#include "Physics_Script.h"
#include "Network_ScriptTables.h"
#include "PAL_Events.h"
#include "PAL_MessageBox.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
    // Scripts take their thread from this state and give it back to it on destruction, so it has
    // to stay the same, and open, while scripts live.
    lua_State* masterState = nullptr;

    // Holds the scripts in the order they were created. CreateScript adds to it and DeleteScript
    // removes from it.
    std::vector<LuaScript*>& LiveScripts()
    {
        static std::vector<LuaScript*> scripts;
        return scripts;
    }

    constexpr int StackRoom = 100;
    constexpr int ScriptErrorIcon = PAL::MessageBoxIconError;
    constexpr int SingleOkButton = 32;

    // Absolute form of a stack index, so that pushing does not move it.
    int AbsoluteIndex(lua_State* state, int index)
    {
        // With five values on the stack, -1 becomes 5 - 1 + 1 = 5. The registry and globals
        // pseudo-indices lie at or below LUA_REGISTRYINDEX and pass through unchanged, since they
        // do not depend on the top.
        return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(state) + index + 1 : index;
    }

    using LuaBinding::RawNumberField;
    using LuaBinding::SetRawNumberField;

    // The className of the table at index, or null.
    const char* ClassNameOf(lua_State* state, int table)
    {
        // The push moves the top, so table has to be an absolute index. The raw read keeps a
        // metatable of the script's from running code here.
        lua_pushstring(state, "className");
        lua_rawget(state, table);
        // Only a real string is accepted; lua_tostring would otherwise turn a number into a string
        // on the stack.
        const char* name = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
        lua_pop(state, 1);   // the string stays alive: the table holds it
        return name;
    }

    // Calls the script constructor global (protected, one result). When it
    // is missing, fails or gives no table, a plain table with className is
    // made here instead.
    int PushValueTable(lua_State* state, const char* constructor, const char* className)
    {
        // The lookup starts in the state's own globals, so a script that defines a function of
        // this name replaces the master's constructor for itself.
        lua_getfield(state, LUA_GLOBALSINDEX, constructor);
        if (lua_isfunction(state, -1) && lua_pcall(state, 0, 1, 0) == 0 && lua_istable(state, -1))
            return lua_gettop(state);
        // Whichever test failed, exactly one value is left to remove: the global that is no
        // function, the error message, or the result that is no table. Every path thus ends with
        // one new value on the stack.
        lua_pop(state, 1);
        // Room for five named fields: className and, in the largest case, the four channels of a
        // colour.
        lua_createtable(state, 0, 5);
        lua_pushstring(state, "className");
        lua_pushstring(state, className);
        lua_rawset(state, -3);
        return lua_gettop(state);
    }

    // lua_dump may hand over the bytecode in several pieces, so each is appended. Returning 0
    // tells it to go on.
    int ChunkWriter(lua_State*, const void* data, std::size_t size, void* buffer)
    {
        auto* bytes = static_cast<std::vector<uint8_t>*>(buffer);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
        return 0;
    }

    struct ChunkSource
    {
        const uint8_t* data;
        std::size_t size;
    };

    // Hands the whole block over in one piece.
    const char* ChunkReader(lua_State*, void* source, std::size_t* size)
    {
        auto* chunk = static_cast<ChunkSource*>(source);
        *size = chunk->size;
        // lua_load asks again until it is given a size of 0. A chunk of 120 bytes is reported as
        // 120 on the first call and as 0 on the second, which ends the load.
        chunk->size = 0;
        return reinterpret_cast<const char*>(chunk->data);
    }

    // The error message on top of the stack, popped.
    Core::String PopErrorMessage(lua_State* state)
    {
        // An error value can be a table or nil, which has no text. The message is copied before
        // the pop, because Lua may free the string afterwards.
        const char* text = lua_tostring(state, -1);
        Core::String message = text != nullptr ? text : "unknown script error";
        lua_pop(state, 1);
        return message;
    }

    bool SameMasterState(lua_State* a, lua_State* b)
    {
        // All threads of one Lua state share a single registry table, so equal addresses mean the
        // same master.
        return lua_topointer(a, LUA_REGISTRYINDEX) == lua_topointer(b, LUA_REGISTRYINDEX);
    }

    // Copies the value at index of from onto to; false when nothing was
    // pushed.
    void CopyValue(lua_State* from, lua_State* to, int index)
    {
        switch (lua_type(from, index))
        {
        case LUA_TNIL:
            lua_pushnil(to);
            return;
        case LUA_TBOOLEAN:
            lua_pushboolean(to, lua_toboolean(from, index));
            return;
        case LUA_TLIGHTUSERDATA:
            lua_pushlightuserdata(to, lua_touserdata(from, index));
            return;
        case LUA_TNUMBER:
            lua_pushnumber(to, lua_tonumber(from, index));
            return;
        case LUA_TSTRING:
        {
            std::size_t length = 0;
            // The length goes along with the text, so strings with zero bytes inside arrive whole.
            const char* text = lua_tolstring(from, index, &length);
            lua_pushlstring(to, text, length);
            return;
        }
        case LUA_TTABLE:
        {
            const char* className = ClassNameOf(from, index);
            if (className == nullptr)
                return;
            // Value tables are rebuilt on the other side from their known fields alone; further
            // fields the script added do not travel.
            if (std::strcmp(className, "Point2D") == 0 || std::strcmp(className, "Vector2D") == 0)
            {
                const float x = static_cast<float>(RawNumberField(from, index, "X"));
                const float y = static_cast<float>(RawNumberField(from, index, "Y"));
                // Only two names get this far, and the first letter tells them apart.
                if (className[0] == 'P')
                    LuaScript::PushPoint2D(to, x, y);
                else
                    LuaScript::PushVector2D(to, x, y);
            }
            else if (std::strcmp(className, "Color") == 0)
            {
                const Math::Color colour = LuaScript::ReadColor(from, index);
                LuaScript::PushColor(to, colour.r, colour.g, colour.b, colour.a);
            }
            return;
        }
        case LUA_TUSERDATA:
            // Threads of one master share their objects: the userdata itself
            // moves across. Otherwise only a game-engine object can be
            // pushed anew, by its own PushToScript.
            if (SameMasterState(from, to))
            {
                // lua_xmove takes the value off the source, so a duplicate is pushed first and the
                // original keeps its index. It may only be used between threads of one state,
                // which the test above ensures.
                lua_pushvalue(from, index);
                lua_xmove(from, to, 1);
            }
            else if (Core::Object* object = LuaBinding::ToEngineObject(from, index))
            {
                object->PushToScript(to);
            }
            return;
        default:
            return;
        }
    }
}

// Counts the calls now open across all scripts, while openCalls counts those of one script.
int LuaScript::nesting = 0;

// Counts a call as open for exactly as long as the object lives, so early returns lower both
// counters too. If a hook leads back into the same script, openCalls goes to 2 and each scope
// takes off its own one. A copy would lower the counters twice.
class LuaScript::CallScope
{
public:
    explicit CallScope(LuaScript& called) : script(called)
    {
        ++script.openCalls;
        ++nesting;
    }
    ~CallScope()
    {
        --script.openCalls;
        --nesting;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    LuaScript& script;
};

void LuaScript::SetMasterState(lua_State* state)
{
    // Only the pointer is stored: a state set earlier is not closed, and scripts made from it are
    // not moved over.
    masterState = state;
}

// The value-table constructors the host calls; each table names its class.
static const char* const valueConstructors = R"(
function CreatePoint() return { className = "Point2D", X = 0, Y = 0 } end
function CreateVector() return { className = "Vector2D", X = 0, Y = 0 } end
function CreateColor() return { className = "Color", R = 0, G = 0, B = 0, A = 1 } end
)";

// No io, os, package or debug library: scripts reach the machine only
// through the engine's entries.
lua_State* LuaScript::CreateMasterState()
{
    // The caller receives the state and has to pass it to SetMasterState before scripts can be
    // created. Every failure below closes it first, so null means nothing is left behind.
    lua_State* state = luaL_newstate();
    if (state == nullptr)
        return nullptr;
    const lua_CFunction libraries[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
    for (lua_CFunction open : libraries)
    {
        lua_pushcfunction(state, open);
        // Opening a library can raise an error, for instance when memory runs out; the protected
        // call turns that into a status instead of a panic.
        if (lua_pcall(state, 0, 0, 0) != 0)
        {
            lua_close(state);
            return nullptr;
        }
    }
    // The constructors become globals of the master, where every script finds them through its
    // metatable.
    if (luaL_dostring(state, valueConstructors) != 0)
    {
        lua_close(state);
        return nullptr;
    }
    Marrowgate::ScriptTables::Register(state);
    Marrowgate::KindScriptTables::Register(state);
    Marrowgate::FrameworkScriptTables::Register(state);
    Marrowgate::AudioScriptTables::Register(state);
    Collision2D::Script::RegisterCollisionBindings(state);
    Physics2D::Script::RegisterTables(state);
    LuaMath::Register(state);
    Input::KeyboardImp::RegisterScriptTable(state);
    Input::MouseImp::RegisterScriptTable(state);
    Marrowgate::NetworkScriptTables::Register(state);
    GUI::ScriptTables::Register(state);
    // Whatever the registrations left on the stack is dropped, so the state starts out empty.
    lua_settop(state, 0);
    return state;
}

LuaScript* LuaScript::CreateScript()
{
    if (masterState == nullptr)
        return nullptr;
    LuaScript* script = MARROW_NEW LuaScript();
    // The constructor cannot return a failure, so a null thread is its sign. Such a script never
    // enters the live list.
    if (script->thread == nullptr)
    {
        delete script;
        return nullptr;
    }
    LiveScripts().push_back(script);
    return script;
}

void LuaScript::DeleteScript(LuaScript* script)
{
    std::vector<LuaScript*>& scripts = LiveScripts();
    // The search compares addresses only, so null or a script already deleted is ignored without
    // being read. Leaving the list before deletion keeps lookups from finding a script that is
    // being destroyed.
    auto found = std::find(scripts.begin(), scripts.end(), script);
    if (found == scripts.end())
        return;
    scripts.erase(found);
    delete script;
}

LuaScript* LuaScript::FindScript(const Core::String& path)
{
    for (LuaScript* script : LiveScripts())
    {
        // Compares with the path as given to RunFile, before it is turned into a host path. If
        // several scripts ran the same file, the oldest one is returned.
        if (script->fileName == path)
            return script;
    }
    return nullptr;
}

const std::vector<LuaScript*>& LuaScript::GetScripts()
{
    // This is the live list itself, not a copy: creating or deleting a script while walking it can
    // invalidate the iteration.
    return LiveScripts();
}

// A thread of the master whose globals are a table of its own; the
// table's metatable sends misses to the master's globals.
LuaScript::LuaScript()
{
    lua_State* master = masterState;
    if (master == nullptr || !lua_checkstack(master, StackRoom))
        return;
    lua_State* newThread = lua_newthread(master);
    // luaL_ref takes the thread off the master's stack and holds it in the registry; without that
    // reference the collector could free it while the script is in use.
    threadReference = luaL_ref(master, LUA_REGISTRYINDEX);
    lua_checkstack(newThread, StackRoom);

    lua_newtable(newThread);                    // G
    lua_newtable(newThread);                    // M
    // The new thread still shares the master's globals here, so this has to come before
    // lua_replace puts G in their place. Afterwards a script's assignment x = 5 lands in its own
    // G, and another script reading x misses its own table and then looks in the master's.
    lua_pushvalue(newThread, LUA_GLOBALSINDEX);
    lua_setfield(newThread, -2, "__index");
    lua_setmetatable(newThread, -2);
    lua_replace(newThread, LUA_GLOBALSINDEX);

    // The thread's address becomes a key in the master's globals with this object as its value, so
    // a script can be found from its lua_State.
    lua_pushlightuserdata(master, newThread);
    lua_pushlightuserdata(master, this);
    lua_rawset(master, LUA_GLOBALSINDEX);
    // Set last, so a constructor that returned early leaves a null thread for the other methods to
    // test.
    thread = newThread;
}

// The thread is let go and the master's entry for it cleared, so nothing
// can reach this script through the master after it is gone.
LuaScript::~LuaScript()
{
    lua_State* master = masterState;
    if (master == nullptr || thread == nullptr)
        return;
    // luaL_unref only drops the reference; the collector frees the thread later. A script without
    // a thread made no entry, hence the early return above.
    lua_pushlightuserdata(master, thread);
    lua_pushnil(master);
    lua_rawset(master, LUA_GLOBALSINDEX);
    luaL_unref(master, LUA_REGISTRYINDEX, threadReference);
}

bool LuaScript::Compile(const Core::String& path)
{
    if (thread == nullptr)
        return false;
    if (luaL_loadfile(thread, PAL::ToHostPath(path.c_str()).c_str()) != 0)
    {
        const Core::String message = PopErrorMessage(thread);
        // A quiet run hands the message to its caller. Otherwise a file that does not compile
        // shows a box and asks the program to quit, which a failure at run time does not do.
        if (quietFailure != nullptr)
        {
            *quietFailure = message;
            return false;
        }
        PAL::ShowMessageBox("Script Error", message.c_str(), ScriptErrorIcon, SingleOkButton);
        PAL::PostQuit();
        return false;
    }
    std::vector<uint8_t> buffer;
    // lua_dump leaves the function on the stack, and RunLoadedChunk relies on finding it there.
    lua_dump(thread, &ChunkWriter, &buffer);
    chunkBytes = std::move(buffer);
    return true;
}

bool LuaScript::RunFile(const Core::String& path)
{
    // A thread in the middle of a call cannot run a chunk from its start.
    if (IsInCall())
        return false;
    // The name is set before compiling, so FindScript also finds a script whose file failed. The
    // state stays 0 until the top level has run to its end.
    fileName = path;
    scriptState = 0;
    // The script is found by its file's name (FindScript) and its chunk
    // run again for others: a file that does not compile leaves no chunk of
    // an earlier file under its name.
    chunkBytes.clear();
    if (!Compile(path))
        return false;
    return RunLoadedChunk();
}

bool LuaScript::RunCached(const LuaScript* other)
{
    if (IsInCall())
        return false;
    scriptState = 0;
    if (thread == nullptr || other == nullptr || other->chunkBytes.empty())
        return false;
    // The reader works from this copy, which this script then keeps, so it can serve later
    // RunCached calls even after the other one is deleted. The file name is not taken over.
    std::vector<uint8_t> copy = other->chunkBytes;
    ChunkSource source{copy.data(), copy.size()};
    // The loaded function gets this thread's globals, so two scripts running the same bytecode
    // share no global variables of their own.
    if (lua_load(thread, &ChunkReader, &source, "loaded_chunk") != 0)
    {
        const Core::String message = PopErrorMessage(thread);
        if (quietFailure != nullptr)
            *quietFailure = message;
        else
            ReportError(message.c_str());
        return false;
    }
    chunkBytes = std::move(copy);
    return RunLoadedChunk();
}

namespace
{
    // Points a script's failures at a text for one call.
    class QuietRun
    {
    public:
        // The earlier target is saved before it is replaced and put back at the end, so a quiet
        // run inside another one returns reports to the outer text.
        QuietRun(Core::String*& slot, Core::String& failure) : held(slot), previous(slot) { held = &failure; }
        ~QuietRun() { held = previous; }
        QuietRun(const QuietRun&) = delete;
        QuietRun& operator=(const QuietRun&) = delete;

    private:
        Core::String*& held;
        Core::String* previous;
    };
}

bool LuaScript::RunFileQuietly(const Core::String& path, Core::String& failure)
{
    // The object needs a name to live until RunFile has returned. A refusal before compiling, such
    // as a call in progress, returns false and leaves failure untouched.
    const QuietRun quiet(quietFailure, failure);
    return RunFile(path);
}

bool LuaScript::RunCachedQuietly(const LuaScript* other, Core::String& failure)
{
    const QuietRun quiet(quietFailure, failure);
    return RunCached(other);
}

// A top level that fails leaves the thread dead; one that yields leaves it
// suspended. Neither can take hook calls, so neither is running.
bool LuaScript::RunLoadedChunk()
{
    if (!HasNestingRoom())
    {
        // The chunk waiting on the stack is removed, so a refused run leaves nothing behind.
        lua_pop(thread, 1);
        ReportFailure(Core::String(PAL::ToHostPath(fileName.c_str()).c_str()) + ": " + NestingRefusal);
        return false;
    }
    const CallScope scope(*this);
    // Resuming rather than calling lets a yield at the top level come back as LUA_YIELD, a case
    // with its own report below.
    const int status = lua_resume(thread, 0);
    if (status == 0)
    {
        // Values returned by the chunk are dropped, so hooks start from an empty stack.
        lua_settop(thread, 0);
        scriptState = 1;
        return true;
    }
    // A yield leaves no error message on the stack, so the text is made here; the other statuses
    // put one on top for PopErrorMessage.
    if (status == LUA_YIELD)
        ReportFailure(Core::String(PAL::ToHostPath(fileName.c_str()).c_str()) + ": the script's top level yielded");
    else
        ReportFailure(PopErrorMessage(thread));
    return false;
}

void LuaScript::SetGlobalObject(const char* name, Core::Object* object)
{
    if (thread == nullptr || name == nullptr)
        return;
    if (object != nullptr)
        object->PushToScript(thread);
    else
        lua_pushnil(thread);
    // The field goes into this script's own globals, so other scripts do not see it. Setting nil
    // clears it, and reads then fall through to the master's globals.
    lua_setfield(thread, LUA_GLOBALSINDEX, name);
}

bool LuaScript::PushHook(const char* hook)
{
    if (IsInvalid() || hook == nullptr)
        return false;
    // On true the function stays on the stack for the caller to add arguments and call. On false
    // nothing is left there. A function in the master's globals is found as well.
    lua_getfield(thread, LUA_GLOBALSINDEX, hook);
    if (lua_isfunction(thread, -1))
        return true;
    lua_pop(thread, 1);
    const Core::String name(hook);
    // Each missing name is printed once per script, so a hook called again and again does not
    // flood the error stream.
    if (std::find(missingHooksReported.begin(), missingHooksReported.end(), name) == missingHooksReported.end())
    {
        missingHooksReported.push_back(name);
        std::fprintf(stderr, "Script \"%s\": no function \"%s\"; its calls are skipped\n",
                     PAL::ToHostPath(fileName.c_str()).c_str(), hook);
    }
    return false;
}

int LuaScript::ProtectedCall(int arguments, int results)
{
    if (!HasNestingRoom())
    {
        // A refusal has to look like a failed lua_pcall: function and arguments gone, one message
        // in their place. With one argument, two values are popped and one is pushed.
        lua_pop(thread, arguments + 1);
        lua_pushstring(thread, NestingRefusal);
        return LUA_ERRRUN;
    }
    const CallScope scope(*this);
    return lua_pcall(thread, arguments, results, 0);
}

bool LuaScript::CallPushedHook(const char* hook, int arguments, int results)
{
    // On success the requested results stay on the stack for the caller to read and pop. On
    // failure the message is popped, so the stack is back to where it was before PushHook.
    if (ProtectedCall(arguments, results) == 0)
        return true;
    const Core::String message = PopErrorMessage(thread);
    ReportFailure(Core::String("In \"") + hook + "\": " + message);
    return false;
}

void LuaScript::ReportFailure(const Core::String& text)
{
    // Each report overwrites the one before, so the caller of a quiet run sees the last failure.
    if (quietFailure != nullptr)
    {
        *quietFailure = text;
        return;
    }
    // Only the first failure of a script opens a box; later ones go to the error stream, so a hook
    // that fails on every call does not open a box each time.
    if (failureShown)
    {
        std::fprintf(stderr, "Script Error: %s\n", text.c_str());
        return;
    }
    failureShown = true;
    ReportError(text.c_str());
}

bool LuaScript::CallHook(const char* hook)
{
    if (!PushHook(hook))
        return false;
    return CallPushedHook(hook, 0, 0);
}

bool LuaScript::CallHook(const char* hook, float value)
{
    if (!PushHook(hook))
        return false;
    lua_pushnumber(thread, value);
    return CallPushedHook(hook, 1, 0);
}

bool LuaScript::CallHook(const char* hook, Core::Object* argument)
{
    if (!PushHook(hook))
        return false;
    if (argument != nullptr)
        argument->PushToScript(thread);
    else
        lua_pushnil(thread);
    return CallPushedHook(hook, 1, 0);
}

bool LuaScript::CallForPointAndVector(const char* hook, float value, Math::Point2D& point, Math::Vector2D& vector)
{
    if (!PushHook(hook))
        return false;
    lua_pushnumber(thread, value);
    if (!CallPushedHook(hook, 1, 2))
        return false;
    // lua_pcall fills missing results with nil, and these read as (0, 0), so a hook that returns
    // nothing still gives true. If the call fails, point and vector keep their old values.
    point = ReadPoint2D(thread, -2);
    vector = ReadVector2D(thread, -1);
    lua_pop(thread, 2);
    return true;
}

Math::Vector2D LuaScript::ReadVector2D(lua_State* state, int index)
{
    const Math::Point2D point = ReadPoint2D(state, index);
    return Math::Vector2D(point.x, point.y);
}

Math::Point2D LuaScript::ReadPoint2D(lua_State* state, int index)
{
    if (state == nullptr || !lua_istable(state, index))
        return Math::Point2D(0.0f, 0.0f);
    // The index is fixed first, because a relative one would point elsewhere once a field read
    // pushes onto the stack. className is not looked at, so vectors are read the same way.
    const int table = AbsoluteIndex(state, index);
    const float x = static_cast<float>(RawNumberField(state, table, "X"));
    const float y = static_cast<float>(RawNumberField(state, table, "Y"));
    return Math::Point2D(x, y);
}

Math::Color LuaScript::ReadColor(lua_State* state, int index)
{
    // Anything but a table reads as black with A at 1, the same values CreateColor starts with.
    if (state == nullptr || !lua_istable(state, index))
        return Math::Color{0.0f, 0.0f, 0.0f, 1.0f};
    const int table = AbsoluteIndex(state, index);
    return Math::Color{static_cast<float>(RawNumberField(state, table, "R")),
                       static_cast<float>(RawNumberField(state, table, "G")),
                       static_cast<float>(RawNumberField(state, table, "B")),
                       static_cast<float>(RawNumberField(state, table, "A"))};
}

int LuaScript::PushVector2D(lua_State* state, float x, float y)
{
    // The index returned is absolute and the table stays on top of the stack, so the caller can go
    // on adding fields or return it to Lua.
    const int table = PushValueTable(state, "CreateVector", "Vector2D");
    SetRawNumberField(state, table, "X", x);
    SetRawNumberField(state, table, "Y", y);
    return table;
}

int LuaScript::PushPoint2D(lua_State* state, float x, float y)
{
    const int table = PushValueTable(state, "CreatePoint", "Point2D");
    SetRawNumberField(state, table, "X", x);
    SetRawNumberField(state, table, "Y", y);
    return table;
}

int LuaScript::PushColor(lua_State* state, float r, float g, float b, float a)
{
    const int table = PushValueTable(state, "CreateColor", "Color");
    SetRawNumberField(state, table, "R", r);
    SetRawNumberField(state, table, "G", g);
    SetRawNumberField(state, table, "B", b);
    SetRawNumberField(state, table, "A", a);
    return table;
}

int LuaScript::CopyValues(lua_State* from, lua_State* to, bool argumentMode, int count)
{
    if (from == nullptr || to == nullptr)
        return 0;
    const int available = lua_gettop(from);
    if (!lua_checkstack(to, available + 1))
        return 0;
    int first = 1;
    int last = 0;
    if (argumentMode)
    {
        // Argument mode skips the first two values and ignores count: with five values on the
        // stack, 3 to 5 are copied.
        first = 3;
        last = available;
    }
    else if (count > 0 && count < available)
    {
        // Takes the topmost values: with five on the stack and a count of 2, first is 5 - 2 + 1 =
        // 4, so 4 and 5 are copied.
        first = available - count + 1;
        last = available;
    }
    else
    {
        // A count of at least the number available copies everything; zero or a negative count
        // leaves last below first, so the loop does not run.
        last = std::min(count, available);
    }

    int copied = 0;
    for (int index = first; index <= last; ++index)
    {
        const int type = lua_type(from, index);
        // Functions and threads are passed over and not counted.
        if (type == LUA_TFUNCTION || type == LUA_TTHREAD)
            continue;
        CopyValue(from, to, index);
        ++copied;
    }
    return copied;
}

int LuaScript::GetFloatProperty(lua_State* state, const float& member)
{
    lua_pushnumber(state, member);
    return 1;
}

int LuaScript::SetFloatProperty(lua_State* state, float& member)
{
    // Index 3 is where a call with object, key and value, such as __newindex, has the new value.
    // If it is no number, the check raises a script error before member is changed.
    member = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

int LuaScript::GetBoolProperty(lua_State* state, const uint8_t& member)
{
    lua_pushboolean(state, member != 0);
    return 1;
}

int LuaScript::SetBoolProperty(lua_State* state, uint8_t& member)
{
    // Lua's own truth rule applies: nil, false or a missing value store 0, while everything else,
    // the number 0 included, stores 1.
    member = lua_toboolean(state, 3) ? 1 : 0;
    return 0;
}

int LuaScript::GetIntProperty(lua_State* state, const int32_t& member)
{
    lua_pushinteger(state, member);
    return 1;
}

int LuaScript::SetIntProperty(lua_State* state, int32_t& member)
{
    member = LuaBinding::CheckInt(state, 3);
    return 0;
}

void LuaScript::ReportError(const char* text)
{
    // Always opens a box, whatever a quiet run or an earlier failure says; those cases are sorted
    // out by the callers.
    PAL::ShowMessageBox("Script Error", text != nullptr ? text : "unknown script error", ScriptErrorIcon,
                        SingleOkButton);
}
