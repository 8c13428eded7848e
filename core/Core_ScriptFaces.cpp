#include "Core_ScriptFaces.h"

#include "Core_ScriptBinding.h"

#include <lua.hpp>

#include <algorithm>
#include <vector>

namespace LuaBinding
{
    namespace
    {
        // Registry keys, and the key under which a faces table tells that
        // its object is gone; their addresses alone matter.
        char facesTableKey;
        char releaseThreadKey;
        char stateSentinelKey;
        char releasedKey;

        // One thread of each open script state that holds faces, made for
        // this and never run: a destructor reaches the state's registry
        // through it, whatever the state is running at the time.
        std::vector<lua_State*>& ReleaseThreads()
        {
            static std::vector<lua_State*> threads;
            return threads;
        }

        // The __gc of a state's sentinel, which runs when the state closes.
        int ForgetState(lua_State* state)
        {
            lua_State* thread = *static_cast<lua_State**>(lua_touserdata(state, 1));
            std::vector<lua_State*>& threads = ReleaseThreads();
            threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
            return 0;
        }

        void SetRegistryValue(lua_State* state, void* key)
        {
            lua_pushlightuserdata(state, key);
            lua_insert(state, -2);
            lua_rawset(state, LUA_REGISTRYINDEX);
        }

        // The state's release thread and the sentinel that forgets it when
        // the state closes, both anchored in the registry.
        void EnrolState(lua_State* state)
        {
            lua_State* thread = lua_newthread(state);
            SetRegistryValue(state, &releaseThreadKey);
            *static_cast<lua_State**>(lua_newuserdata(state, sizeof(lua_State*))) = thread;
            lua_createtable(state, 0, 1);
            lua_pushcfunction(state, &ForgetState);
            lua_setfield(state, -2, "__gc");
            lua_setmetatable(state, -2);
            SetRegistryValue(state, &stateSentinelKey);
            ReleaseThreads().push_back(thread);
        }

        // Pushes the state's table from an object's mark to its faces,
        // made (and the state enrolled) the first time.
        void PushFacesTable(lua_State* state)
        {
            lua_pushlightuserdata(state, &facesTableKey);
            lua_rawget(state, LUA_REGISTRYINDEX);
            if (lua_istable(state, -1))
                return;
            lua_pop(state, 1);
            EnrolState(state);
            lua_newtable(state);
            lua_createtable(state, 0, 1);
            lua_pushliteral(state, "v");
            lua_setfield(state, -2, "__mode");
            lua_setmetatable(state, -2);
            lua_pushvalue(state, -1);
            SetRegistryValue(state, &facesTableKey);
        }

        // Pushes the faces of the object holding mark, an empty table the
        // first time.
        void PushFacesOf(lua_State* state, const FaceMark& mark)
        {
            void* key = const_cast<FaceMark*>(&mark);
            PushFacesTable(state);
            lua_pushlightuserdata(state, key);
            lua_rawget(state, -2);
            if (!lua_istable(state, -1))
            {
                lua_pop(state, 1);
                lua_createtable(state, 0, 2);
                // Made now so that releasing sets an existing key, which
                // allocates nothing.
                lua_pushlightuserdata(state, &releasedKey);
                lua_pushboolean(state, 0);
                lua_rawset(state, -3);
                lua_pushlightuserdata(state, key);
                lua_pushvalue(state, -2);
                lua_rawset(state, -4);
            }
            lua_remove(state, -2);
        }

        // Clears the address of every face in the table on top of the stack
        // and marks the table released.
        void ClearFaces(lua_State* thread)
        {
            lua_pushnil(thread);
            while (lua_next(thread, -2) != 0)
            {
                if (lua_type(thread, -1) == LUA_TUSERDATA)
                    *static_cast<void**>(lua_touserdata(thread, -1)) = nullptr;
                lua_pop(thread, 1);
            }
            lua_pushlightuserdata(thread, &releasedKey);
            lua_pushboolean(thread, 1);
            lua_rawset(thread, -3);
        }
    }

    int PushFace(lua_State* state, void* address, const char* word, const FaceMark& mark)
    {
        if (address == nullptr)
            return PushAddress(state, nullptr, word);
        lua_checkstack(state, 6);
        PushFacesOf(state, mark);
        lua_pushstring(state, word);
        lua_rawget(state, -2);
        if (lua_type(state, -1) != LUA_TUSERDATA)
        {
            lua_pop(state, 1);
            PushAddress(state, address, word);
            lua_pushvalue(state, -2);
            lua_setfenv(state, -2);
            lua_pushstring(state, word);
            lua_pushvalue(state, -2);
            lua_rawset(state, -4);
        }
        lua_remove(state, -2);
        mark.handedOut = true;
        return 1;
    }

    // Neither look-ups nor stores of existing keys allocate, so no
    // collection step, and no finalizer that could change the list, runs
    // while the list is walked.
    void FaceMark::Release() const noexcept
    {
        void* key = const_cast<FaceMark*>(this);
        for (lua_State* thread : ReleaseThreads())
        {
            const int top = lua_gettop(thread);
            lua_pushlightuserdata(thread, &facesTableKey);
            lua_rawget(thread, LUA_REGISTRYINDEX);
            if (!lua_istable(thread, -1))
            {
                lua_settop(thread, top);
                continue;
            }
            lua_pushlightuserdata(thread, key);
            lua_rawget(thread, -2);
            if (lua_istable(thread, -1))
            {
                ClearFaces(thread);
                lua_pushlightuserdata(thread, key);
                lua_pushnil(thread);
                lua_rawset(thread, -4);
            }
            lua_settop(thread, top);
        }
    }

    bool IsReleasedFace(lua_State* state, int index)
    {
        if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(void*) ||
            *static_cast<void**>(lua_touserdata(state, index)) != nullptr)
            return false;
        lua_getfenv(state, index);
        if (!lua_istable(state, -1))
        {
            lua_pop(state, 1);
            return false;
        }
        lua_pushlightuserdata(state, &releasedKey);
        lua_rawget(state, -2);
        const bool released = lua_toboolean(state, -1) != 0;
        lua_pop(state, 2);
        return released;
    }
}
