/*
 * Moves numbers, booleans and small value tables between C++ and a Lua stack. The table readers
 * check the type, fix the index so that pushes cannot shift it, and fetch each field through
 * NumberField. The table pushers let PushValueTable supply a table and then fill it in place, so
 * it ends on top of the stack as the single result. The scalar readers report a mismatch by
 * returning false and leave the output unchanged.
 */
#include "Gui_ScriptValues.h"

#include "Core_ScriptBinding.h"

#include <lua.hpp>

namespace GUI
{
    namespace
    {
        // Raw access: a table's metamethods never run from here.
        float NumberField(lua_State* state, int index, const char* field)
        {
            // The key goes on top of the stack, so a negative index would now name a different
            // slot; callers pass an absolute one.
            lua_pushstring(state, field);
            lua_rawget(state, index);
            // The type test is strict: a field holding the string "12" gives 0, as a missing field
            // does.
            const float value = lua_type(state, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(state, -1)) : 0.0f;
            lua_pop(state, 1);
            return value;
        }

        // Expects the table on top of the stack. Key and value push it down to -3, and the raw set
        // pops both, so the table is on top again for the next field.
        void SetNumberField(lua_State* state, const char* field, float value)
        {
            lua_pushstring(state, field);
            lua_pushnumber(state, value);
            lua_rawset(state, -3);
        }

        // The script's constructor's new table, or a plain one naming its class.
        void PushValueTable(lua_State* state, const char* constructor, const char* className)
        {
            lua_getglobal(state, constructor);
            if (lua_isfunction(state, -1) && lua_pcall(state, 0, 1, 0) == 0 && lua_istable(state, -1))
                return;
            // Whichever condition failed, one value is left to drop: the global that is no
            // function, the error message of the call, or a result that is no table.
            lua_pop(state, 1);
            lua_newtable(state);
            lua_pushstring(state, "className");
            lua_pushstring(state, className);
            lua_rawset(state, -3);
        }

        int Absolute(lua_State* state, int index)
        {
            // With three values on the stack, -1 becomes 3 - 1 + 1 = 3. Positive indices and
            // pseudo-indices, which lie at or below LUA_REGISTRYINDEX, do not depend on the top
            // and pass through.
            return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(state) + index + 1;
        }
    }

    Math::Point2D ReadPoint(lua_State* state, int index)
    {
        if (!lua_istable(state, index))
            return Math::Point2D(0.0f, 0.0f);
        index = Absolute(state, index);
        return Math::Point2D(NumberField(state, index, "X"), NumberField(state, index, "Y"));
    }

    Math::Color ReadColor(lua_State* state, int index)
    {
        if (!lua_istable(state, index))
            return Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        index = Absolute(state, index);
        // A table without "A" gives alpha 0, unlike a value that is no table, which gives alpha 1.
        return Math::Color(NumberField(state, index, "R"), NumberField(state, index, "G"),
                           NumberField(state, index, "B"), NumberField(state, index, "A"));
    }

    Math::Vector2D ReadSize(lua_State* state, int index)
    {
        if (!lua_istable(state, index))
            return Math::Vector2D(0.0f, 0.0f);
        index = Absolute(state, index);
        return Math::Vector2D(NumberField(state, index, "Width"), NumberField(state, index, "Height"));
    }

    int PushPoint(lua_State* state, float x, float y)
    {
        PushValueTable(state, "CreatePoint", "Point2D");
        SetNumberField(state, "X", x);
        SetNumberField(state, "Y", y);
        return 1;
    }

    int PushColor(lua_State* state, const Math::Color& colour)
    {
        PushValueTable(state, "CreateColor", "Color");
        SetNumberField(state, "R", colour.r);
        SetNumberField(state, "G", colour.g);
        SetNumberField(state, "B", colour.b);
        SetNumberField(state, "A", colour.a);
        return 1;
    }

    int PushSize(lua_State* state, float width, float height)
    {
        PushValueTable(state, "CreateSize", "Size");
        SetNumberField(state, "Width", width);
        SetNumberField(state, "Height", height);
        return 1;
    }

    bool ReadNumber(lua_State* state, int index, float& value)
    {
        if (lua_type(state, index) != LUA_TNUMBER)
            return false;
        value = static_cast<float>(lua_tonumber(state, index));
        return true;
    }

    bool ReadInteger(lua_State* state, int index, int32_t& value)
    {
        if (lua_type(state, index) != LUA_TNUMBER)
            return false;
        value = LuaBinding::ToInt(state, index);
        return true;
    }

    bool ReadBool(lua_State* state, int index, bool& value)
    {
        // Takes a positive argument position; a negative index would pass this test even on an
        // empty stack. An explicit nil counts as present and reads as false.
        if (lua_gettop(state) < index)
            return false;
        value = lua_toboolean(state, index) != 0;
        return true;
    }

    int PushBool(lua_State* state, bool value)
    {
        lua_pushboolean(state, value ? 1 : 0);
        return 1;
    }

    int PushNumber(lua_State* state, double value)
    {
        lua_pushnumber(state, value);
        return 1;
    }
}
