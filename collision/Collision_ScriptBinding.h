#pragma once

// The binding tables of the collision classes: per class a type name (the
// metatable's name in the script registry), a table of named entries and a
// table of named properties. An entry is called on the object with its
// arguments from stack index 1 upward and returns the number of results it
// pushed; a property getter pushes the member, a setter stores stack value 3.
// Rows end with a row whose name is null.

#include <lua.hpp>

#include <cstring>

namespace Collision2D::Script
{

template <class T>
struct EntryRow
{
    const char* name;
    int (*function)(lua_State* state, T* object);
};

template <class T>
struct PropertyRow
{
    const char* name;
    int (*get)(lua_State* state, T* object);
    int (*set)(lua_State* state, T* object);
};

template <class T>
struct BindingTable
{
    const char* typeName;
    const EntryRow<T>* entries;
    const PropertyRow<T>* properties;
};


namespace Detail
{

template <class T>
int CallEntry(lua_State* state)
{
    auto* row = static_cast<const EntryRow<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    T* object = nullptr;
    if (lua_type(state, 1) == LUA_TUSERDATA)
        object = *static_cast<T**>(lua_touserdata(state, 1));
    if (object == nullptr)
        return 0;
    lua_remove(state, 1); // entries read their arguments from index 1
    return row->function(state, object);
}

template <class T>
using PropertyAccessor = int (*)(lua_State* state, T* object);

// The first property row named key that has the given accessor (its getter
// or its setter), or null.
template <class T>
const PropertyRow<T>* FindProperty(const BindingTable<T>& table, const char* key,
                                   PropertyAccessor<T> PropertyRow<T>::*accessor)
{
    for (const PropertyRow<T>* row = table.properties; row != nullptr && row->name != nullptr; ++row)
    {
        if (std::strcmp(row->name, key) == 0 && row->*accessor != nullptr)
            return row;
    }
    return nullptr;
}

// Runs a property accessor on the object held by the userdata at index 1.
template <class T>
int CallProperty(lua_State* state, PropertyAccessor<T> accessor)
{
    T* object = *static_cast<T**>(lua_touserdata(state, 1));
    return object != nullptr ? accessor(state, object) : 0;
}

template <class T>
int Index(lua_State* state)
{
    auto* table = static_cast<const BindingTable<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* key = lua_tostring(state, 2);
    if (key == nullptr)
        return 0;
    for (const EntryRow<T>* row = table->entries; row != nullptr && row->name != nullptr; ++row)
    {
        if (std::strcmp(row->name, key) == 0)
        {
            lua_pushlightuserdata(state, const_cast<EntryRow<T>*>(row));
            lua_pushcclosure(state, &CallEntry<T>, 1);
            return 1;
        }
    }
    if (const PropertyRow<T>* row = FindProperty(*table, key, &PropertyRow<T>::get))
        return CallProperty(state, row->get);
    return 0;
}

template <class T>
int NewIndex(lua_State* state)
{
    auto* table = static_cast<const BindingTable<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* key = lua_tostring(state, 2);
    if (key == nullptr)
        return 0;
    if (const PropertyRow<T>* row = FindProperty(*table, key, &PropertyRow<T>::set))
        return CallProperty(state, row->set);
    return 0;
}

} // namespace Detail

// Registers the metatable of a bound class in the script registry, with
// __index dispatching to its entries and properties and __newindex to its
// property setters. The scripting host owns dispatch in the game; this is
// the least it needs from the collision module, and what the tests use.
template <class T>
void RegisterBinding(lua_State* state, const BindingTable<T>& table)
{
    luaL_newmetatable(state, table.typeName);
    lua_pushlightuserdata(state, const_cast<BindingTable<T>*>(&table));
    lua_pushcclosure(state, &Detail::Index<T>, 1);
    lua_setfield(state, -2, "__index");
    lua_pushlightuserdata(state, const_cast<BindingTable<T>*>(&table));
    lua_pushcclosure(state, &Detail::NewIndex<T>, 1);
    lua_setfield(state, -2, "__newindex");
    lua_pop(state, 1);
}

} // namespace Collision2D::Script
