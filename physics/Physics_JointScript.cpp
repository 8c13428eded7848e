// The script table shared by every joint kind and by contacts.

#include "Physics_Joint.h"
#include "Physics_RigidBody.h"
#include "Physics_Script.h"

#include <lua.hpp>

namespace Physics2D::Script
{

namespace
{
// Without an argument the joint is left as it was. The argument must be a number or a string that
// converts to one: 0 switches the joint off and other values switch it on, while a Lua boolean
// raises an error.
int SetActive(Joint& joint, lua_State* state)
{
    if (lua_gettop(state) < 1)
        return 0;
    joint.SetActive(luaL_checknumber(state, 1) != 0.0);
    return 0;
}

int IsActive(Joint& joint, lua_State* state)
{
    PushBool(state, joint.IsActive());
    return 1;
}

// An unset body reaches the script as nil, so the call returns one value either way.
int PushJointBody(lua_State* state, RigidBody* body)
{
    if (body != nullptr)
        body->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

int GetBody1(Joint& joint, lua_State* state)
{
    return PushJointBody(state, joint.GetBody1());
}

int GetBody2(Joint& joint, lua_State* state)
{
    return PushJointBody(state, joint.GetBody2());
}
} // namespace

const LuaBinding::Row<Joint> JointEntries[] = {
    {"SetActive", &SetActive},
    {"IsActive", &IsActive},
    {"IsLimit", &IsActive},
    {"GetBody1", &GetBody1},
    {"GetBody2", &GetBody2},
    {nullptr, nullptr},
};

} // namespace Physics2D::Script
