#pragma once

// The binding tables of scriptable classes and their registration with a
// script state.
//
// A table is the class's script word and its rows {method name, entry},
// ended by a row whose name is null. An entry reads its arguments from stack
// index 1 on (the object itself has been taken off the stack), returns the
// number of results it pushed, and does nothing when an argument is missing
// or of the wrong kind. Registration makes the metatable the registry holds
// under the script word; its __index is a table of the methods, each a
// closure that checks the object userdata, takes it off the stack and calls
// the row.
//
// Entries may raise script errors only through the library's argument checks
// and only before any C++ value with a destructor is alive in them.

#include "Core_Object.h"

#include <lua.hpp>

#include <initializer_list>
#include <type_traits>

namespace LuaBinding
{
    template <class T>
    struct Row
    {
        const char* name;
        int (*entry)(T& self, lua_State* state);
    };

    template <class T>
    struct Table
    {
        const char* scriptWord;
        const Row<T>* rows;
    };

    // Marks the metatables of classes derived from Core::Object, whose
    // userdata hold a Core::Object pointer.
    inline constexpr const char* EngineObjectMark = "__engineObject";

    namespace Detail
    {
        template <class T>
        T* SelfOf(lua_State* state)
        {
            if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1))
                return nullptr;
            const bool sameTable = lua_rawequal(state, -1, lua_upvalueindex(2)) != 0;
            lua_pop(state, 1);
            if (!sameTable)
                return nullptr;
            void* address = *static_cast<void**>(lua_touserdata(state, 1));
            if constexpr (std::is_base_of_v<Core::Object, T>)
                return dynamic_cast<T*>(static_cast<Core::Object*>(address));
            else
                return static_cast<T*>(address);
        }

        template <class T>
        int CallRow(lua_State* state)
        {
            const auto* row = static_cast<const Row<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
            T* self = SelfOf<T>(state);
            if (self == nullptr)
                return 0;
            lua_remove(state, 1);
            return row->entry(*self, state);
        }
    }

    template <class T>
    void Register(lua_State* state, const Table<T>& table)
    {
        luaL_newmetatable(state, table.scriptWord);
        const int metatable = lua_gettop(state);
        lua_newtable(state);
        for (const Row<T>* row = table.rows; row->name != nullptr; ++row)
        {
            lua_pushlightuserdata(state, const_cast<Row<T>*>(row));
            lua_pushvalue(state, metatable);
            lua_pushcclosure(state, &Detail::CallRow<T>, 2);
            lua_setfield(state, -2, row->name);
        }
        lua_setfield(state, metatable, "__index");
        if constexpr (std::is_base_of_v<Core::Object, T>)
        {
            lua_pushboolean(state, 1);
            lua_setfield(state, metatable, EngineObjectMark);
        }
        lua_pop(state, 1);
    }

    // The address held by the userdata at index when its metatable is the
    // one registered under one of the words; null otherwise.
    inline void* ToAddress(lua_State* state, int index, std::initializer_list<const char*> words)
    {
        if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
            return nullptr;
        void* address = nullptr;
        for (const char* word : words)
        {
            lua_getfield(state, LUA_REGISTRYINDEX, word);
            const bool match = lua_rawequal(state, -1, -2) != 0;
            lua_pop(state, 1);
            if (match)
            {
                address = *static_cast<void**>(lua_touserdata(state, index));
                break;
            }
        }
        lua_pop(state, 1);
        return address;
    }

    // The engine object held by the userdata at index, when its metatable
    // was registered for a Core::Object class; null otherwise.
    inline Core::Object* ToEngineObject(lua_State* state, int index)
    {
        if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
            return nullptr;
        lua_getfield(state, -1, EngineObjectMark);
        const bool marked = lua_toboolean(state, -1) != 0;
        lua_pop(state, 2);
        return marked ? static_cast<Core::Object*>(*static_cast<void**>(lua_touserdata(state, index))) : nullptr;
    }

    // A userdata holding address under the registry's metatable for word
    // (none when the registry has none); address may be null.
    inline void PushAddress(lua_State* state, void* address, const char* word)
    {
        *static_cast<void**>(lua_newuserdata(state, sizeof(void*))) = address;
        lua_getfield(state, LUA_REGISTRYINDEX, word);
        if (lua_istable(state, -1))
            lua_setmetatable(state, -2);
        else
            lua_pop(state, 1);
    }

    inline float CheckFloat(lua_State* state, int index)
    {
        return static_cast<float>(luaL_checknumber(state, index));
    }

    inline int CheckInt(lua_State* state, int index)
    {
        return static_cast<int>(luaL_checkinteger(state, index));
    }
}
