#pragma once

// Value tables of the GUI's script entries: points {X, Y}, colours
// {R, G, B, A} and sizes {Width, Height}. Reading a value that is not a
// table gives zeros (a colour (0, 0, 0, 1)); a new table comes from the
// script's own constructor ("CreatePoint", "CreateColor", "CreateSize")
// when it has one.

#include "Math_Color.h"
#include "Math_Vector2D.h"

#include <cstdint>

struct lua_State;

namespace GUI
{
    Math::Point2D ReadPoint(lua_State* state, int index);
    Math::Color ReadColor(lua_State* state, int index);
    // (width, height) of the table at index; (0, 0) for a value that is not a table.
    Math::Vector2D ReadSize(lua_State* state, int index);
    // Each leaves the new table on the stack and returns 1.
    int PushPoint(lua_State* state, float x, float y);
    int PushColor(lua_State* state, const Math::Color& colour);
    int PushSize(lua_State* state, float width, float height);

    // The argument at index as a number (false when it is not one).
    bool ReadNumber(lua_State* state, int index, float& value);
    // The argument at index truncated to an integer (false when it is not a number).
    bool ReadInteger(lua_State* state, int index, int32_t& value);
    // A boolean argument (false when there is none).
    bool ReadBool(lua_State* state, int index, bool& value);
    int PushBool(lua_State* state, bool value);
    int PushNumber(lua_State* state, double value);
}
