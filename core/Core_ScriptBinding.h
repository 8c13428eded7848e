#pragma once

// The binding tables of scriptable classes and their registration with a
// script state.
//
// A table is the class's script word, its method rows {name, entry} and, for
// classes with fields, property rows {name, get, set}; rows end with a row
// whose name is null. An entry reads its arguments from stack index 1 on (the
// object itself has been taken off the stack), returns the number of results
// it pushed, and does nothing when an argument is missing or of the wrong
// kind. A property accessor sees the stack as the script left it: the object
// at 1, the key at 2 and, for a setter, the value at 3.
//
// Registration makes the metatable the registry holds under the script word.
// Every call first checks that the object is a userdata under that very
// metatable (and, for Core::Object classes, of the C++ class), so a value of
// another kind gets nothing done.
//
// A userdata holds one address: a Core::Object pointer for classes derived
// from Core::Object (their metatables carry EngineObjectMark), the object's
// own address for other classes. Objects that keep a FaceMark (every
// Core::Object, and the other classes whose objects the engine destroys
// while a script may keep them) are pushed as their one userdata per word
// (Core_ScriptFaces.h), which holds null once the object is destroyed;
// PushObject takes no other class.
//
// Entries may raise script errors only through the library's argument checks
// and only before any C++ value with a destructor is alive in them.

#include "Core_Object.h"
#include "Core_ScriptFaces.h"
#include "Math_Truncate.h"

#include <lua.hpp>

#include <cstring>
#include <concepts>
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

    // A row served by a member function of the class.
    template <class T>
    struct MethodRow
    {
        const char* name;
        int (T::*entry)(lua_State* state);
    };

    template <class T>
    struct PropertyRow
    {
        const char* name;
        int (*get)(T& self, lua_State* state);
        int (*set)(T& self, lua_State* state);
    };

    template <class T, class R = Row<T>>
    struct Table
    {
        const char* scriptWord;
        const R* rows;
        const PropertyRow<T>* properties = nullptr;
    };

    // Marks the metatables of classes derived from Core::Object, whose
    // userdata hold a Core::Object pointer.
    inline constexpr const char* EngineObjectMark = "__engineObject";

    // True when the value at index is a userdata under the metatable the
    // registry holds for word, and not that of an object since destroyed.
    inline bool HasType(lua_State* state, int index, const char* word)
    {
        if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index))
            return false;
        lua_getfield(state, LUA_REGISTRYINDEX, word);
        const bool same = lua_rawequal(state, -1, -2) != 0;
        lua_pop(state, 2);
        return same && !IsReleasedFace(state, index);
    }

    // The address held by the userdata at index when its metatable is the
    // one registered under one of the words; null otherwise.
    inline void* ToAddress(lua_State* state, int index, std::initializer_list<const char*> words)
    {
        for (const char* word : words)
        {
            if (HasType(state, index, word))
                return *static_cast<void**>(lua_touserdata(state, index));
        }
        return nullptr;
    }

    // The address held by a userdata read back as T: engine objects through
    // dynamic_cast, so an object of another class gives null.
    template <class T>
    T* FromAddress(void* address)
    {
        if constexpr (std::is_base_of_v<Core::Object, T>)
            return dynamic_cast<T*>(static_cast<Core::Object*>(address));
        else
            return static_cast<T*>(address);
    }

    // The object of class T held by the userdata at index when its metatable
    // is registered under one of the words; null otherwise.
    template <class T>
    T* ToObject(lua_State* state, int index, std::initializer_list<const char*> words)
    {
        return FromAddress<T>(ToAddress(state, index, words));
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
    // (none when the registry has none); address may be null. Returns 1,
    // the number of values pushed.
    inline int PushAddress(lua_State* state, void* address, const char* word)
    {
        *static_cast<void**>(lua_newuserdata(state, sizeof(void*))) = address;
        lua_getfield(state, LUA_REGISTRYINDEX, word);
        if (lua_istable(state, -1))
            lua_setmetatable(state, -2);
        else
            lua_pop(state, 1);
        return 1;
    }

    // A class whose objects keep a FaceMark: every Core::Object, and each
    // other class the engine may destroy while a script keeps one.
    template <class T>
    concept Marked = requires(const T& object) {
        { object.GetFaceMark() } -> std::same_as<const FaceMark&>;
    };

    // An object as its one userdata for word (PushFace): engine objects are
    // held as their Core::Object pointer, as ToObject reads them back. A
    // class without a FaceMark does not compile here: its userdata would
    // keep the address of a destroyed object. A value the script owns, or
    // one that outlives every script state, goes through PushAddress, which
    // says so where it is called.
    template <Marked T>
    int PushObject(lua_State* state, T* object, const char* word)
    {
        using Plain = std::remove_const_t<T>;
        if (object == nullptr)
            return PushAddress(state, nullptr, word);
        if constexpr (std::is_base_of_v<Core::Object, T>)
            return PushFace(state, static_cast<Core::Object*>(const_cast<Plain*>(object)), word, object->GetFaceMark());
        else
            return PushFace(state, const_cast<Plain*>(object), word, object->GetFaceMark());
    }

    // Raw field access: a table's metamethods never run (nor raise errors)
    // while C++ code reads or fills a value table (a point, a vector, a
    // colour). table is an absolute stack index.
    inline lua_Number RawNumberField(lua_State* state, int table, const char* field)
    {
        lua_pushstring(state, field);
        lua_rawget(state, table);
        const lua_Number value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    inline void SetRawNumberField(lua_State* state, int table, const char* field, lua_Number value)
    {
        lua_pushstring(state, field);
        lua_pushnumber(state, value);
        lua_rawset(state, table);
    }

    inline float CheckFloat(lua_State* state, int index)
    {
        return static_cast<float>(luaL_checknumber(state, index));
    }

    // An integer argument: a script error when the value is no number, else
    // the number made an int32 by Math::TruncateToInt32 (out of range: the
    // nearest end of the range; NaN: 0). Every entry that takes an index, a
    // count or an id reads it here or through ToInt; an unsigned one reads
    // the int32 as uint32.
    inline int32_t CheckInt(lua_State* state, int index)
    {
        return Math::TruncateToInt32(luaL_checknumber(state, index));
    }

    // The same without the check: a value that is no number gives 0.
    inline int32_t ToInt(lua_State* state, int index)
    {
        return Math::TruncateToInt32(lua_tonumber(state, index));
    }

    namespace Detail
    {
        // The object at index 1 when it is a userdata under the metatable at
        // metatableIndex; null otherwise.
        template <class T>
        T* SelfOf(lua_State* state, int metatableIndex)
        {
            if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1))
                return nullptr;
            const bool sameTable = lua_rawequal(state, -1, metatableIndex) != 0;
            lua_pop(state, 1);
            if (!sameTable)
                return nullptr;
            return FromAddress<T>(*static_cast<void**>(lua_touserdata(state, 1)));
        }

        template <class T>
        int Invoke(const Row<T>& row, T& self, lua_State* state)
        {
            return row.entry(self, state);
        }

        template <class T>
        int Invoke(const MethodRow<T>& row, T& self, lua_State* state)
        {
            return (self.*(row.entry))(state);
        }

        // Upvalues: the row, the metatable.
        template <class T, class R>
        int CallRow(lua_State* state)
        {
            const auto* row = static_cast<const R*>(lua_touserdata(state, lua_upvalueindex(1)));
            T* self = SelfOf<T>(state, lua_upvalueindex(2));
            if (self == nullptr)
                return 0;
            lua_remove(state, 1);
            return Invoke(*row, *self, state);
        }

        template <class T>
        using Accessor = int (*)(T& self, lua_State* state);

        // The accessor of the first property row named key that has one, or null.
        template <class T>
        Accessor<T> FindAccessor(const PropertyRow<T>* rows, const char* key, Accessor<T> PropertyRow<T>::*which)
        {
            for (const PropertyRow<T>* row = rows; row != nullptr && row->name != nullptr; ++row)
            {
                if (std::strcmp(row->name, key) == 0 && row->*which != nullptr)
                    return row->*which;
            }
            return nullptr;
        }

        template <class T>
        int CallAccessor(lua_State* state, Accessor<T> PropertyRow<T>::*which)
        {
            const auto* rows = static_cast<const PropertyRow<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
            const char* key = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : nullptr;
            if (key == nullptr)
                return 0;
            const Accessor<T> accessor = FindAccessor(rows, key, which);
            T* self = accessor != nullptr ? SelfOf<T>(state, lua_upvalueindex(2)) : nullptr;
            return self != nullptr ? accessor(*self, state) : 0;
        }

        // __index of a class with properties. Upvalues: the property rows,
        // the metatable, the table of methods.
        template <class T>
        int Index(lua_State* state)
        {
            lua_pushvalue(state, 2);
            lua_rawget(state, lua_upvalueindex(3));
            if (!lua_isnil(state, -1))
                return 1;
            lua_pop(state, 1);
            return CallAccessor<T>(state, &PropertyRow<T>::get);
        }

        // __newindex of a class with properties; upvalues as Index's.
        template <class T>
        int NewIndex(lua_State* state)
        {
            return CallAccessor<T>(state, &PropertyRow<T>::set);
        }

        template <class T>
        void PushPropertyUpvalues(lua_State* state, const PropertyRow<T>* rows, int metatable, int methods)
        {
            lua_pushlightuserdata(state, const_cast<PropertyRow<T>*>(rows));
            lua_pushvalue(state, metatable);
            lua_pushvalue(state, methods);
        }
    }

    template <class T, class R>
    void Register(lua_State* state, const Table<T, R>& table)
    {
        luaL_newmetatable(state, table.scriptWord);
        const int metatable = lua_gettop(state);
        lua_newtable(state);
        const int methods = lua_gettop(state);
        for (const R* row = table.rows; row != nullptr && row->name != nullptr; ++row)
        {
            lua_pushlightuserdata(state, const_cast<R*>(row));
            lua_pushvalue(state, metatable);
            lua_pushcclosure(state, &Detail::CallRow<T, R>, 2);
            lua_setfield(state, methods, row->name);
        }
        if (table.properties == nullptr)
        {
            lua_setfield(state, metatable, "__index");
        }
        else
        {
            Detail::PushPropertyUpvalues(state, table.properties, metatable, methods);
            lua_pushcclosure(state, &Detail::Index<T>, 3);
            lua_setfield(state, metatable, "__index");
            Detail::PushPropertyUpvalues(state, table.properties, metatable, methods);
            lua_pushcclosure(state, &Detail::NewIndex<T>, 3);
            lua_setfield(state, metatable, "__newindex");
            lua_pop(state, 1);
        }
        if constexpr (std::is_base_of_v<Core::Object, T>)
        {
            lua_pushboolean(state, 1);
            lua_setfield(state, metatable, EngineObjectMark);
        }
        lua_pop(state, 1);
    }
}
