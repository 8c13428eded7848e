/*
 * Exposes the mouse's queries to Lua as a table of named methods. Button tests and plain flags go
 * through two shared helpers that receive the query as a member pointer, while the position is
 * handed over either as two separate numbers or as one point table. An entry returns the number of
 * results it pushed, which tells Lua how many values to take from the stack.
 */
#include "Internal_Mouse.h"

#include <lua.hpp>

namespace Input {
namespace {

// A point crosses to scripts as the table the script global "CreatePoint"
// makes; without that global, a plain table of the same shape.
void PushPointTable(lua_State* state, float x, float y)
{
    // This leaves one value on the stack whether or not the global exists, and the branches below
    // each replace it with one value, so the function adds exactly one table in the end.
    lua_getglobal(state, "CreatePoint");
    if (lua_isfunction(state, -1)) {
        // An error raised inside CreatePoint is not caught here and passes on to the calling
        // script.
        lua_call(state, 0, 1);
    } else {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushstring(state, "Point2D");
        lua_setfield(state, -2, "className");
    }
    // CreatePoint belongs to the scripts and may return something else, or nothing, which arrives
    // as nil; setting a field on nil would raise a Lua error.
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
    }
    lua_pushnumber(state, x);
    // The number just pushed is on top, so the table lies at -2. Setting the field pops the number
    // and leaves the table on top for the next field and for the caller.
    lua_setfield(state, -2, "X");
    lua_pushnumber(state, y);
    lua_setfield(state, -2, "Y");
}

} // namespace

const char* const MouseImp::ScriptName = "MouseImp";

const LuaBinding::MethodRow<MouseImp> MouseImp::ScriptMethods[] = {
    {"GetPosition", &MouseImp::ScriptGetPosition},
    {"GetPositionX", &MouseImp::ScriptGetPositionX},
    {"GetPositionY", &MouseImp::ScriptGetPositionY},
    {"IsInWindow", &MouseImp::ScriptIsInWindow},
    {"IsMoved", &MouseImp::ScriptIsMoved},
    {"IsCursorVisible", &MouseImp::ScriptIsCursorVisible},
    {"IsPressed", &MouseImp::ScriptIsPressed},
    {"IsTriggered", &MouseImp::ScriptIsTriggered},
    {"IsDown", &MouseImp::ScriptIsDown},
    {"IsUp", &MouseImp::ScriptIsUp},
    {nullptr, nullptr},
};

void MouseImp::RegisterScriptTable(lua_State* state)
{
    LuaBinding::Register(state, LuaBinding::Table<MouseImp, LuaBinding::MethodRow<MouseImp>>{ScriptName, ScriptMethods});
}

// Without an argument the script gets no result rather than false.
int MouseImp::PushButtonTest(lua_State* state, bool (MouseImp::*test)(int) const)
{
    if (lua_gettop(state) < 1)
        return 0;
    const int button = LuaBinding::CheckInt(state, 1);
    lua_pushboolean(state, (this->*test)(button));
    return 1;
}

int MouseImp::PushFlag(lua_State* state, bool (MouseImp::*flag)() const)
{
    lua_pushboolean(state, (this->*flag)());
    return 1;
}

int MouseImp::ScriptGetPosition(lua_State* state)
{
    // Read once, so that X and Y come from the same query.
    const Math::Point2D position = GetPosition();
    PushPointTable(state, position.x, position.y);
    return 1;
}

int MouseImp::ScriptGetPositionX(lua_State* state)
{
    lua_pushnumber(state, GetPositionX());
    return 1;
}

int MouseImp::ScriptGetPositionY(lua_State* state)
{
    lua_pushnumber(state, GetPositionY());
    return 1;
}

int MouseImp::ScriptIsInWindow(lua_State* state)
{
    return PushFlag(state, &MouseImp::IsInWindow);
}

int MouseImp::ScriptIsMoved(lua_State* state)
{
    return PushFlag(state, &MouseImp::IsMoved);
}

int MouseImp::ScriptIsCursorVisible(lua_State* state)
{
    return PushFlag(state, &MouseImp::IsCursorVisible);
}

int MouseImp::ScriptIsPressed(lua_State* state)
{
    return PushButtonTest(state, &MouseImp::IsPressed);
}

int MouseImp::ScriptIsTriggered(lua_State* state)
{
    return PushButtonTest(state, &MouseImp::IsTriggered);
}

int MouseImp::ScriptIsDown(lua_State* state)
{
    return PushButtonTest(state, &MouseImp::IsDown);
}

int MouseImp::ScriptIsUp(lua_State* state)
{
    return PushButtonTest(state, &MouseImp::IsUp);
}

} // namespace Input
