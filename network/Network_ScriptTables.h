#pragma once

// The script tables of the network layer, its players, groups and found
// sessions ("MarrowNet", "MarrowPlayer", "MarrowGroup", "MarrowBroadcast").

struct lua_State;

namespace Marrowgate::NetworkScriptTables
{
    void Register(lua_State* state);
}
