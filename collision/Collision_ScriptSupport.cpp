/*
 * Turns points and vectors into script tables, reads points back out of such tables, and gives
 * each collision class the call that puts it on the Lua stack. PushPoint and PushVector share one
 * helper that leaves exactly one table on top and returns its index. ReadPoint goes the other way
 * and leaves the stack as it found it. MarrowRect is pushed by address; the other classes go
 * through PushObject under a type name that must agree with their binding.
 */
#include "Collision_ScriptSupport.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_ScriptBinding.h"

#include <lua.hpp>

namespace Collision2D::Script
{

namespace
{
int PushTableFrom(lua_State* state, const char* constructor, float x, float y)
{
    // The constructor is called without arguments and the coordinates are written afterwards, so
    // they replace any X and Y it set. An error inside it passes through lua_call to the caller.
    lua_getglobal(state, constructor);
    if (lua_isfunction(state, -1))
        lua_call(state, 0, 1);
    // A missing global leaves nil here, as does a constructor that returns nothing. Either is
    // swapped for a plain table, so the field writes below have a table to work on.
    if (!lua_istable(state, -1))
    {
        lua_pop(state, 1);
        lua_newtable(state);
    }
    lua_pushnumber(state, x);
    lua_setfield(state, -2, "X");
    lua_pushnumber(state, y);
    lua_setfield(state, -2, "Y");
    return lua_gettop(state);
}
} // namespace

// Counts everything on the stack, so it equals the argument count only until the entry pushes
// something of its own.
int Count(lua_State* state)
{
    return lua_gettop(state);
}

int PushPoint(lua_State* state, const Math::Point2D& point)
{
    return PushTableFrom(state, "CreatePoint", point.x, point.y);
}

int PushVector(lua_State* state, const Math::Vector2D& vector)
{
    return PushTableFrom(state, "CreateVector", vector.x, vector.y);
}

// The fields are read raw: a metamethod would run script code between the
// entry finding its object and using it, code that may let go of it.
Math::Point2D ReadPoint(lua_State* state, int index)
{
    if (!lua_istable(state, index))
        return Math::Point2D(0.0f, 0.0f);
    // Pushing the keys would shift a relative index. With three values on the stack, -1 becomes 3
    // - 1 + 1 = 3 and stays right.
    const int absolute = index < 0 ? lua_gettop(state) + index + 1 : index;
    lua_pushliteral(state, "X");
    lua_rawget(state, absolute);
    lua_pushliteral(state, "Y");
    lua_rawget(state, absolute);
    // lua_tonumber yields 0 for a missing or non-numeric field, so no error is raised here.
    const Math::Point2D point(static_cast<float>(lua_tonumber(state, -2)), static_cast<float>(lua_tonumber(state, -1)));
    lua_pop(state, 2);
    return point;
}

} // namespace Collision2D::Script

namespace Collision2D
{

// A plain address, as for the math shapes: rectangles reach scripts as
// copies the script owns (PushRectangleCopy).
int MarrowRect::PushToScript(lua_State* state)
{
    return LuaBinding::PushAddress(state, this, "MarrowRect");
}

int DynamicCollisionLineSegment::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "DynamicCollisionLineSegment");
}

int DynamicCollisionCircle::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "DynamicCollisionCircle");
}

int DynamicCollisionHotSpot::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "DynamicCollisionHotSpot");
}

int CollisionFrame::PushToScript(lua_State* state)
{
    // The same name is asked for by AnimationAddCollisionFrame when a script hands the frame back.
    return LuaBinding::PushObject(state, this, "CollisionFrame");
}

int CollisionAnimation::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "CollisionAnimation");
}

int CollisionActor::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "CollisionActor");
}

int StaticCollisionCircle::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "StaticCollisionCircle");
}

int StaticCollisionLineSegment::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "StaticCollisionLineSegment");
}

int DynamicObject::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "DynamicObject");
}

int Tile::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "Tile");
}

int Cell::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "Cell");
}

int TileMap::PushToScript(lua_State* state)
{
    // The script name differs from the C++ class name here.
    return LuaBinding::PushObject(state, this, "CollisionTileMap");
}

int CollisionLayer::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "CollisionLayer");
}

int CollisionEngine::PushToScript(lua_State* state)
{
    return LuaBinding::PushObject(state, this, "CollisionEngine");
}

} // namespace Collision2D
