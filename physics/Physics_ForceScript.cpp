// The script tables of a force and of a body's force list.

#include "Physics_Force.h"
#include "Physics_Forces.h"
#include "Physics_RigidBody.h"
#include "Physics_Script.h"

#include <lua.hpp>

namespace Physics2D::Script
{

namespace
{
int PushBody(lua_State* state, RigidBody* body)
{
    if (body != nullptr)
        body->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

// Takes the application point again on the force's own body; the body is
// its list's, so another body (one that may go while the force stays) is
// refused.
int Initialize(Force& force, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    RigidBody* body = ToRigidBody(state, 1);
    if (body != nullptr && body == force.GetBody())
        force.Initialize(body);
    return 0;
}

int Evaluate(Force& force, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    force.Evaluate(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int Update(Force& force, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    force.Update(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int SetPosition(Force& force, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    force.SetPosition(ReadPoint(state, 1));
    return 0;
}

int GetPosition(Force& force, lua_State* state)
{
    PushPoint(state, force.GetPosition());
    return 1;
}

int GetVector(Force& force, lua_State* state)
{
    PushVector(state, force.GetVector());
    return 1;
}

int GetBody(Force& force, lua_State* state)
{
    return PushBody(state, force.GetBody());
}

int GetTime(Force& force, lua_State* state)
{
    PushNumber(state, force.GetTime());
    return 1;
}

int SetTimeToLive(Force& force, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    force.SetTimeToLive(LuaBinding::CheckFloat(state, 1));
    return 0;
}

int GetTimeToLive(Force& force, lua_State* state)
{
    PushNumber(state, force.GetTimeToLive());
    return 1;
}

int GetEvaluatedForce(Force& force, lua_State* state)
{
    PushVector(state, force.GetEvaluatedForce());
    return 1;
}

int GetEvaluatedTorque(Force& force, lua_State* state)
{
    PushNumber(state, force.GetEvaluatedTorque());
    return 1;
}

// The list.
// A list belongs to its body for the body's whole life: its forces act on
// that body, and another one could go while they stay. Nothing changes.
int SetBody(Forces&, lua_State*)
{
    return 0;
}

// The index, or nil for a force some list holds already.
int PushForceIndex(lua_State* state, uint32_t index)
{
    if (index == Forces::NoIndex)
        lua_pushnil(state);
    else
        PushNumber(state, index);
    return 1;
}

int GetListBody(Forces& forces, lua_State* state)
{
    return PushBody(state, forces.GetBody());
}

int AddForce(Forces& forces, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    return PushForceIndex(state, forces.AddForce(ToForce(state, 1)));
}

int RemoveForce(Forces& forces, lua_State* state)
{
    if (!Has(state, 1))
        return 0;
    PushBool(state, forces.RemoveForce(static_cast<uint32_t>(LuaBinding::CheckInt(state, 1))));
    return 1;
}

int RemoveAllForces(Forces& forces, lua_State* state)
{
    PushBool(state, forces.RemoveAllForces());
    return 1;
}

int Nothing(Forces&, lua_State*)
{
    return 0;
}
} // namespace

const LuaBinding::Row<Force> ForceEntries[] = {
    {"Initialize", &Initialize},
    {"Evaluate", &Evaluate},
    {"Update", &Update},
    {"SetPosition", &SetPosition},
    {"GetPosition", &GetPosition},
    {"GetVector", &GetVector},
    {"GetBody", &GetBody},
    {"GetTime", &GetTime},
    {"SetTimeToLive", &SetTimeToLive},
    {"GetTimeToLive", &GetTimeToLive},
    {"GetEvaluatedForce", &GetEvaluatedForce},
    {"GetEvaluatedTorque", &GetEvaluatedTorque},
    {nullptr, nullptr},
};

const LuaBinding::Row<Forces> ForcesEntries[] = {
    {"SetBody", &SetBody},
    {"GetBody", &GetListBody},
    {"AddForce", &AddForce},
    {"RemoveForce", &RemoveForce},
    {"RemoveAllForces", &RemoveAllForces},
    {"UpdateForces", &Nothing},
    {nullptr, nullptr},
};

} // namespace Physics2D::Script
