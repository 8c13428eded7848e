/*
 * Exposes the keyboard's queries to Lua as a table of named methods. An entry reads its argument,
 * if it takes one, from the Lua stack, calls the C++ query and returns the number of results it
 * pushed. Key tests and key searches each go through one shared helper that receives the query as
 * a member pointer.
 */
#include "Internal_Keyboard.h"

#include <lua.hpp>

namespace Input {

const char* const KeyboardImp::ScriptName = "KeyboardImp";

const LuaBinding::MethodRow<KeyboardImp> KeyboardImp::ScriptMethods[] = {
    {"IsPressed", &KeyboardImp::ScriptIsPressed},
    {"IsTriggered", &KeyboardImp::ScriptIsTriggered},
    {"IsDown", &KeyboardImp::ScriptIsDown},
    {"IsUp", &KeyboardImp::ScriptIsUp},
    {"AnyKey", &KeyboardImp::ScriptAnyKey},
    {"GetPressed", &KeyboardImp::ScriptGetPressed},
    {"GetTriggered", &KeyboardImp::ScriptGetTriggered},
    {"GetKeyAsChar", &KeyboardImp::ScriptGetKeyAsChar},
    {nullptr, nullptr},
};

void KeyboardImp::RegisterScriptTable(lua_State* state)
{
    LuaBinding::Register(state, LuaBinding::Table<KeyboardImp, LuaBinding::MethodRow<KeyboardImp>>{ScriptName, ScriptMethods});
}

// Called without a code, the script gets no result rather than false. A code out of range does
// give false, because FindRecord has no record for it.
int KeyboardImp::PushKeyTest(lua_State* state, bool (KeyboardImp::*test)(int) const)
{
    if (lua_gettop(state) < 1)
        return 0;
    const int code = LuaBinding::CheckInt(state, 1);
    lua_pushboolean(state, (this->*test)(code));
    return 1;
}

// When no key matches, nothing is pushed and a script that assigns the result sees nil, so the
// initial 0 is never mistaken for a found code.
int KeyboardImp::PushFoundCode(lua_State* state, bool (KeyboardImp::*find)(int&) const)
{
    int code = 0;
    if (!(this->*find)(code))
        return 0;
    lua_pushnumber(state, code);
    return 1;
}

int KeyboardImp::ScriptIsPressed(lua_State* state)
{
    return PushKeyTest(state, &KeyboardImp::IsPressed);
}

int KeyboardImp::ScriptIsTriggered(lua_State* state)
{
    return PushKeyTest(state, &KeyboardImp::IsTriggered);
}

int KeyboardImp::ScriptIsDown(lua_State* state)
{
    return PushKeyTest(state, &KeyboardImp::IsDown);
}

int KeyboardImp::ScriptIsUp(lua_State* state)
{
    return PushKeyTest(state, &KeyboardImp::IsUp);
}

int KeyboardImp::ScriptAnyKey(lua_State* state)
{
    lua_pushboolean(state, AnyKey());
    return 1;
}

int KeyboardImp::ScriptGetPressed(lua_State* state)
{
    return PushFoundCode(state, &KeyboardImp::GetPressed);
}

int KeyboardImp::ScriptGetTriggered(lua_State* state)
{
    return PushFoundCode(state, &KeyboardImp::GetTriggered);
}

int KeyboardImp::ScriptGetKeyAsChar(lua_State* state)
{
    if (lua_gettop(state) < 1)
        return 0;
    const int code = LuaBinding::CheckInt(state, 1);
    // The character goes out as a number, not a string: code 53 gives 97 (a) or 65 (A), and a key
    // without a character gives 0.
    lua_pushnumber(state, static_cast<unsigned char>(GetKeyAsChar(code)));
    return 1;
}

} // namespace Input
