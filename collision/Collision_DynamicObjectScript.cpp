// Script entries of the dynamic object, the collision engine and the
// collision layer.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"

#include <cmath>

namespace Collision2D::Script
{

namespace
{

// Follows Lua's own idea of truth: nil, false and a missing argument give 0, and everything else
// gives 1. The number 0 is true in Lua, so a script that passes 0 sets the flag and has to pass
// false to clear it.
std::uint8_t Flag(lua_State* state, int index)
{
    return lua_toboolean(state, index) ? 1 : 0;
}

// Ids travel through scripts as plain integers. Bits 16 to 23 carry the z collision value that
// GetObjectZCollision reads back, so a script has to hand an id on unaltered.
CollisionId CheckId(lua_State* state, int index)
{
    return static_cast<CollisionId>(CheckInt(state, index));
}

// luaL_checknumber raises a Lua error, and does not return, for a value that is neither a number
// nor a string that converts to one. The result is narrowed to float, so finer digits are lost.
float CheckFloat(lua_State* state, int index)
{
    return static_cast<float>(luaL_checknumber(state, index));
}

// A point from the table at the last argument position.
Math::Point2D LastPoint(lua_State* state)
{
    // The table is looked up at the stack top and not at index 1, so the callers first make sure
    // that at least one argument is there.
    return ReadPoint(state, lua_gettop(state));
}

// Pushes a list as a new table under keys 1, 2, 3 ...
template <class Items, class Push>
int PushList(lua_State* state, const Items& items, Push push)
{
    // The push callback must either leave exactly one value on the stack and return true, or leave
    // nothing and return false. Items that are pushed get consecutive keys: A, null, B becomes a
    // table with A at 1 and B at 2, so a key is not the item's position in the source list.
    lua_createtable(state, 0, 0);
    int key = 1;
    for (const auto& item : items)
    {
        lua_pushinteger(state, key);
        if (!push(item))
        {
            // The key is already on the stack when the callback declines, so it is taken off
            // again; left there, it would shift what index -3 means for the next item. The counter
            // is not advanced, which keeps the list free of holes.
            lua_pop(state, 1);
            continue;
        }
        lua_settable(state, -3);
        ++key;
    }
    return 1;
}

// Each shape puts itself on the stack through its own PushToScript, which has to leave one value
// for lua_settable to store. A null pointer makes the callback return false and is dropped.
template <class Shape, class Allocator>
int PushShapePointers(lua_State* state, const std::vector<Shape*, Allocator>& shapes)
{
    return PushList(state, shapes, [state](Shape* shape) {
        if (shape == nullptr)
            return false;
        shape->PushToScript(state);
        return true;
    });
}

// The current-pose shapes as copies: the object places them anew at every
// step and rebuilds the lists when its actor changes, so a script keeps
// what they were when it asked.
int PushCurrentSegments(lua_State* state, const Core::PooledVector<Math::LineSegment2D>& segments)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        // The source counts from 0 and Lua lists from 1, so segment 0 lands at key 1. The list
        // holds values and not pointers, so nothing is skipped and the keys keep step with the
        // source.
        lua_pushinteger(state, static_cast<lua_Integer>(i + 1));
        PushLineSegmentCopy(state, segments[i]);
        lua_settable(state, -3);
    }
    return 1;
}

// Works like PushCurrentSegments: an empty list gives an empty table, not nil.
int PushCurrentCircles(lua_State* state, const Core::PooledVector<Math::Circle2D>& circles)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < circles.size(); ++i)
    {
        lua_pushinteger(state, static_cast<lua_Integer>(i + 1));
        PushCircleCopy(state, circles[i]);
        lua_settable(state, -3);
    }
    return 1;
}

// The current-pose hot spots as point tables. Their coordinates are taken
// into the script state first: each point is made by the script's
// "CreatePoint", which may let go of the object.
int PushHotSpotPoints(lua_State* state, const Core::PooledVector<Math::Point2D>& points)
{
    // The count is fixed before any script function runs. The second loop uses it with the
    // coordinate table alone and must not go back to the points, which may be gone by then.
    const int count = static_cast<int>(points.size());
    // Holds x and y side by side, with point i at keys 2i+1 and 2i+2. Three points fill keys 1 to
    // 6, and point 1 sits at 3 and 4.
    lua_createtable(state, 2 * count, 0);
    // An absolute index is kept because the pushes that follow would change what a negative index
    // refers to.
    const int coordinates = lua_gettop(state);
    for (int i = 0; i < count; ++i)
    {
        lua_pushnumber(state, points[static_cast<std::size_t>(i)].x);
        lua_rawseti(state, coordinates, 2 * i + 1);
        lua_pushnumber(state, points[static_cast<std::size_t>(i)].y);
        lua_rawseti(state, coordinates, 2 * i + 2);
    }
    lua_createtable(state, 0, 0);
    for (int i = 0; i < count; ++i)
    {
        lua_rawgeti(state, coordinates, 2 * i + 1);
        lua_rawgeti(state, coordinates, 2 * i + 2);
        // x was pushed first and so lies at -2, with y above it at -1. Both are read into a local
        // point before the pop, which leaves the result table on top again.
        const Math::Point2D point(static_cast<float>(lua_tonumber(state, -2)),
                                  static_cast<float>(lua_tonumber(state, -1)));
        lua_pop(state, 2);
        // The key goes on before the point, since lua_settable expects the value on top, the key
        // under it and the table at -3.
        lua_pushinteger(state, i + 1);
        PushPoint(state, point);
        lua_settable(state, -3);
    }
    // Takes the coordinate table out from under the result, so that the list of points is the one
    // value this function adds to the stack.
    lua_remove(state, coordinates);
    return 1;
}

// ------------------------------------------------------------ dynamic object

int SetZCollision(DynamicObject& o, lua_State* s)
{
    // Too few arguments end the call quietly, with no result and no Lua error. The number an entry
    // returns is the count of results it left on the stack, so a setter with nothing to report
    // returns 0.
    if (Count(s) < 1)
        return 0;
    // Narrowed to a signed byte: -128 to 127 pass unchanged, while 200 arrives as -56. The engine
    // entry SetObjectZCollision narrows to an unsigned byte instead.
    o.SetZCollision(static_cast<std::int8_t>(CheckInt(s, 1)));
    return 0;
}

int SetPosition(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetPosition(LastPoint(s));
    return 0;
}

int SetOldPosition(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetOldPosition(LastPoint(s));
    return 0;
}

int SetOrientation(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetOrientation(CheckFloat(s, 1));
    return 0;
}

int SetOldOrientation(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetOldOrientation(CheckFloat(s, 1));
    return 0;
}

int SetUpdateOnIdle(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetUpdateOnIdle(Flag(s, 1));
    return 0;
}

int AddCollisionData(DynamicObject& o, lua_State* s)
{
    const int n = Count(s);
    // The type is tested before the conversion, so a first argument that is not a CollisionActor
    // is ignored.
    if (n < 1 || !LuaBinding::HasType(s, 1, "CollisionActor"))
        return 0;
    // Both numbers are optional. A call with the actor alone uses animation 0 and frame 0; actor
    // and 5 gives animation 5, frame 0.
    const std::int32_t animation = n >= 2 ? CheckInt(s, 2) : 0;
    const std::int32_t frame = n >= 3 ? CheckInt(s, 3) : 0;
    o.AddCollisionData(LuaBinding::ToObject<CollisionActor>(s, 1, {"CollisionActor"}), animation, frame);
    return 0;
}

int SetBoundingRectangle(DynamicObject& o, lua_State* s)
{
    const int n = Count(s);
    // The rectangle is handed to the current frame and not to the object, so without a frame there
    // is nothing to change. The userdata test turns away tables and numbers before the conversion.
    if (n < 1 || lua_type(s, 1) != LUA_TUSERDATA || o.currentFrame == nullptr)
        return 0;
    const auto* rectangle = LuaBinding::ToObject<MarrowRect>(s, 1, {"MarrowRect"});
    if (rectangle == nullptr)
        return 0;
    // A second argument that is left out counts as true, the opposite of Flag, where a missing
    // value gives 0. A script must pass false to turn it off.
    o.currentFrame->SetBoundingRectangle(*rectangle, n >= 2 ? lua_toboolean(s, 2) != 0 : true);
    return 0;
}

int SetCollisionType(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetCollisionType(Flag(s, 1));
    return 0;
}

int SetCanCollid(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    o.SetCanCollid(CheckInt(s, 1), Flag(s, 2));
    return 0;
}

int SetCollisionActor(DynamicObject& o, lua_State* s)
{
    // Unlike in AddCollisionData, animation and frame have no defaults here: with fewer than three
    // arguments the call does nothing.
    if (Count(s) < 3 || !LuaBinding::HasType(s, 1, "CollisionActor"))
        return 0;
    o.SetCollisionActor(LuaBinding::ToObject<CollisionActor>(s, 1, {"CollisionActor"}), CheckInt(s, 2), CheckInt(s, 3));
    return 0;
}

int SetCurrentCollisionFrame(DynamicObject& o, lua_State* s)
{
    // Flag would read a missing argument as 0, but the count test comes first, so a call with
    // three arguments changes nothing instead of clearing the last flag.
    if (Count(s) < 4)
        return 0;
    o.SetCurrentCollisionFrame(CheckInt(s, 1), CheckInt(s, 2), Flag(s, 3), Flag(s, 4));
    return 0;
}

int SetCollisionThickness(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetCollisionThickness(CheckFloat(s, 1));
    return 0;
}

int SetBoundingRectangleCheckingTileMap(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    o.SetBoundingRectangleCheckingTileMap(Flag(s, 1));
    return 0;
}

int GetCurrentHotSpot(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // The number is passed on as it is, with no shift from the 1-based keys of the list that
    // GetCurrentHotSpots returns.
    PushPoint(s, o.GetCurrentHotSpot(CheckInt(s, 1)));
    return 1;
}

int GetBoundingRectangle(DynamicObject& o, lua_State* s)
{
    // The comma expression pushes the copy first and then yields 1, the number of results.
    return PushRectangleCopy(s, o.boundingRectangle), 1;
}

int GetBoundingRectangleCheckingTileMap(DynamicObject& o, lua_State* s)
{
    // Goes out as a number and not as a boolean. Lua treats 0 as true, so a script has to compare
    // the result with 0 instead of testing it directly.
    lua_pushinteger(s, o.boundingRectangleCheckingTileMap);
    return 1;
}

int GetCanCollid(DynamicObject& o, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Also a number, to be compared with 0 by the script.
    lua_pushinteger(s, o.GetCanCollid(CheckInt(s, 1)));
    return 1;
}

int GetCircles(DynamicObject& o, lua_State* s)
{
    // Without a current frame there is no result, which a script sees as nil and not as an empty
    // table. These are the frame's own shapes; GetCurrentCircles gives those the object has placed
    // for its current pose.
    if (o.currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o.currentFrame->circles);
}

int GetCurrentBoundingRectangle(DynamicObject& o, lua_State* s)
{
    return PushRectangleCopy(s, o.currentBoundingRectangle), 1;
}

int GetCurrentCircles(DynamicObject& o, lua_State* s)
{
    // Reads the object's own list, so it needs no current frame and returns a table even when
    // there are no circles.
    return PushCurrentCircles(s, o.currentCircles);
}

int GetCurrentHotSpots(DynamicObject& o, lua_State* s)
{
    // The object must not be touched after this call, because the script's "CreatePoint" may have
    // let go of it. Returning the count straight away keeps to that.
    return PushHotSpotPoints(s, o.currentHotSpots);
}

int GetCurrentLineSegments(DynamicObject& o, lua_State* s)
{
    return PushCurrentSegments(s, o.currentLineSegments);
}

int GetHotSpots(DynamicObject& o, lua_State* s)
{
    if (o.currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o.currentFrame->hotSpots);
}

int GetLineSegments(DynamicObject& o, lua_State* s)
{
    if (o.currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o.currentFrame->lineSegments);
}

// Ties each script name to its function; the null row marks the end and must stay last. Scripts
// call the entries by the spelling in the strings, so changing a string breaks them, while
// renaming a function does not.
const LuaBinding::Row<DynamicObject> kDynamicObjectEntries[] = {
    {"SetZCollision", SetZCollision},
    {"SetPosition", SetPosition},
    {"SetOldPosition", SetOldPosition},
    {"SetOrientation", SetOrientation},
    {"SetOldOrientation", SetOldOrientation},
    {"SetUpdateOnIdle", SetUpdateOnIdle},
    {"AddCollisionData", AddCollisionData},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"SetCollisionType", SetCollisionType},
    {"SetCanCollid", SetCanCollid},
    {"SetCollisionActor", SetCollisionActor},
    {"SetCurrentCollisionFrame", SetCurrentCollisionFrame},
    {"SetCollisionThickness", SetCollisionThickness},
    {"SetBoundingRectangleCheckingTileMap", SetBoundingRectangleCheckingTileMap},
    {"GetCurrentHotSpot", GetCurrentHotSpot},
    {"GetBoundingRectangle", GetBoundingRectangle},
    {"GetBoundingRectangleCheckingTileMap", GetBoundingRectangleCheckingTileMap},
    {"GetCanCollid", GetCanCollid},
    {"GetCircles", GetCircles},
    {"GetCurrentBoundingRectangle", GetCurrentBoundingRectangle},
    {"GetCurrentCircles", GetCurrentCircles},
    {"GetCurrentHotSpots", GetCurrentHotSpots},
    {"GetCurrentLineSegments", GetCurrentLineSegments},
    {"GetHotSpots", GetHotSpots},
    {"GetLineSegments", GetLineSegments},
    {nullptr, nullptr},
};

// ------------------------------------------------------------ engine

DynamicObject* DynamicArgument(lua_State* s, CollisionEngine* e)
{
    // Shared by the engine entries that take a dynamic object's id as their first argument. The
    // result can be null, and each caller tests it: setters then do nothing, and getters answer
    // with 0, false or no result.
    return e->GetDynamicObject(CheckId(s, 1));
}

int SetMaximumInterpolationValue(CollisionEngine&, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const std::int32_t value = CheckInt(s, 1);
    // Values of 1 and below are ignored and the earlier setting stays, so 2 is the smallest that
    // takes effect. The setting is static in DynamicObject, shared by all dynamic objects, which
    // is why the engine parameter has no name.
    if (value > 1)
        DynamicObject::SetMaximumInterpolationValue(value);
    return 0;
}

int GetMaximumInterpolationValue(CollisionEngine&, lua_State* s)
{
    lua_pushinteger(s, DynamicObject::GetMaximumInterpolationValue());
    return 1;
}

int ObjectInCollision(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    lua_pushboolean(s, e.ObjectInCollision(CheckId(s, 1)));
    return 1;
}

int SetObjectZCollision(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    // Narrowed to an unsigned byte, so 256 becomes 0 and -1 becomes 255. What the engine returns
    // is passed back to the script.
    lua_pushinteger(s, static_cast<lua_Integer>(e.SetObjectZCollision(CheckId(s, 1), static_cast<std::uint8_t>(CheckInt(s, 2)))));
    return 1;
}

int GetObjectZCollision(CollisionEngine&, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Decodes the value from the id alone, without asking the engine: 196613 is 3 * 65536 + 5 and
    // gives 3. The same id therefore gives the same answer whatever happens to the object, and
    // even if no object has it.
    lua_pushinteger(s, static_cast<lua_Integer>((CheckId(s, 1) >> 16) & 0xFFu));
    return 1;
}

int SetDynamicObjectCanCollid(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 3)
        return 0;
    // The other arguments are read once the object is found, so with an unknown id they are not
    // even checked.
    if (DynamicObject* o = DynamicArgument(s, &e))
        o->SetCanCollid(CheckInt(s, 2), Flag(s, 3));
    return 0;
}

int GetDynamicObjectCanCollid(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    const DynamicObject* o = DynamicArgument(s, &e);
    // An unknown id also gives 0, so a script cannot tell it from an object whose setting is 0.
    lua_pushinteger(s, o != nullptr ? o->GetCanCollid(CheckInt(s, 2)) : 0);
    return 1;
}

int SetDynamicObjectCollisionType(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, &e))
        o->SetCollisionType(Flag(s, 2));
    return 0;
}

int GetDynamicObjectCollisionType(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, &e);
    // This getter pushes a real boolean, which a script can test directly, unlike its neighbours
    // that push numbers. An unknown id gives false.
    lua_pushboolean(s, o != nullptr && o->collisionType != 0);
    return 1;
}

int SetDynamicObjectUpdateOnIdle(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // A call with the id alone is valid here and switches the setting off, whereas the
    // neighbouring setters ignore a call that lacks the value.
    if (DynamicObject* o = DynamicArgument(s, &e))
        o->SetUpdateOnIdle(Count(s) >= 2 ? Flag(s, 2) : 0);
    return 0;
}

int GetDynamicObjectUpdateOnIdle(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, &e);
    lua_pushinteger(s, o != nullptr ? o->updateOnIdle : 0);
    return 1;
}

int SetDynamicObjectCollisionThickness(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, &e))
        o->SetCollisionThickness(CheckFloat(s, 2));
    return 0;
}

int GetDynamicObjectCollisionThickness(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, &e);
    // The result is 0 for an unknown id as well as for an object of zero thickness.
    lua_pushnumber(s, o != nullptr ? o->collisionThickness : 0.0f);
    return 1;
}

int SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, &e))
        o->SetBoundingRectangleCheckingTileMap(Flag(s, 2));
    return 0;
}

int GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, &e);
    lua_pushinteger(s, o != nullptr ? o->boundingRectangleCheckingTileMap : 0);
    return 1;
}

// The layer a layer-number argument names; null (no result) for none.
CollisionLayer* LayerArgument(lua_State* s, CollisionEngine* e)
{
    // The mask keeps the index within 0 to 255 before it turns unsigned: 257 selects layer 1, and
    // -1 selects 255 instead of a huge index.
    return e->GetLayer(static_cast<std::size_t>(CheckInt(s, 1) & 255));
}

template <class Static>
int PushStatics(lua_State* s, const std::vector<Static*>& table, std::int32_t next)
{
    lua_createtable(s, 0, 0);
    int key = 1;
    // Slot 0 is left out, and next is the exclusive end. The size test also stops the loop if next
    // runs past the table.
    for (std::int32_t slot = 1; slot < next && static_cast<std::size_t>(slot) < table.size(); ++slot)
    {
        if (Static* item = table[static_cast<std::size_t>(slot)])
        {
            // The key moves on just for filled slots. With items in slots 1 and 3, slot 2 empty
            // and next at 4, the script gets keys 1 and 2, so a key cannot serve as a slot number.
            lua_pushinteger(s, key++);
            item->PushToScript(s);
            lua_settable(s, -3);
        }
    }
    return 1;
}

int GetStaticLineSegments(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, &e);
    // No such layer, or a layer without the table, gives no result; a table with no items in it
    // gives an empty list. A script has to allow for nil as well as for an empty table.
    if (layer == nullptr || !layer->HasStaticLineSegmentTable())
        return 0;
    return PushStatics(s, layer->staticLineSegments, layer->nextStaticLineSegment);
}

int GetStaticCircles(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, &e);
    if (layer == nullptr || !layer->HasStaticCircleTable())
        return 0;
    return PushStatics(s, layer->staticCircles, layer->nextStaticCircle);
}

int GetStaticLineSegmentsNumber(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, &e);
    // A missing layer gives nil and not 0, so a script should test the result before doing sums
    // with it.
    if (layer == nullptr)
        return 0;
    lua_pushinteger(s, layer->GetStaticLineSegmentsNumber());
    return 1;
}

int GetStaticCirclesNumber(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, &e);
    if (layer == nullptr)
        return 0;
    lua_pushinteger(s, layer->GetStaticCirclesNumber());
    return 1;
}

int GetDynamicObjectLineSegments(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    // Hands over to the object's own entry with the id still at index 1. This works because that
    // entry reads no arguments; one that did would take the id for its first argument.
    return o != nullptr ? GetLineSegments(*o, s) : 0;
}

int GetDynamicObjectCircles(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    return o != nullptr ? GetCircles(*o, s) : 0;
}

int GetDynamicObjectHotSpots(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    return o != nullptr ? GetHotSpots(*o, s) : 0;
}

int GetCurrentDynamicObjectLineSegments(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    // Nil here means that the id is unknown. An object without segments gives an empty table,
    // whereas GetDynamicObjectLineSegments also gives nil when the object has no current frame.
    return o != nullptr ? GetCurrentLineSegments(*o, s) : 0;
}

int GetCurrentDynamicObjectCircles(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    return o != nullptr ? GetCurrentCircles(*o, s) : 0;
}

int GetCurrentDynamicObjectHotSpots(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, &e);
    // The object is looked up afresh on each call and not used again once the points are being
    // made, as GetCurrentHotSpots requires.
    return o != nullptr ? GetCurrentHotSpots(*o, s) : 0;
}

int SetObjectBoundingRectangle(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 2 || lua_type(s, 2) != LUA_TUSERDATA)
        return 0;
    const auto* rectangle = LuaBinding::ToObject<MarrowRect>(s, 2, {"MarrowRect"});
    // Userdata that does not convert to a rectangle is ignored, and the id is then not read.
    if (rectangle != nullptr)
        e.SetObjectBoundingRectangle(CheckId(s, 1), *rectangle);
    return 0;
}

int GetObjectBoundingRectangle(CollisionEngine& e, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Starts as all zeros, so the script gets defined numbers even if the engine leaves the
    // rectangle untouched.
    MarrowRect rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    e.GetObjectBoundingRectangle(CheckId(s, 1), rectangle);
    PushRectangleCopy(s, rectangle);
    return 1;
}

int GetCurrentObjectBoundingRectangle(CollisionEngine& e, lua_State* s)
{
    MarrowRect rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    e.GetCurrentObjectBoundingRectangle(CheckId(s, 1), rectangle);
    PushRectangleCopy(s, rectangle);
    return 1;
}

// These entries mostly repeat the object's own under longer names, with an id in front of the
// arguments, so a script can work with ids instead of objects. The null row must stay last.
const LuaBinding::Row<CollisionEngine> kCollisionEngineEntries[] = {
    {"SetMaximumInterpolationValue", SetMaximumInterpolationValue},
    {"GetMaximumInterpolationValue", GetMaximumInterpolationValue},
    {"ObjectInCollision", ObjectInCollision},
    {"SetObjectZCollision", SetObjectZCollision},
    {"GetObjectZCollision", GetObjectZCollision},
    {"SetDynamicObjectCanCollid", SetDynamicObjectCanCollid},
    {"GetDynamicObjectCanCollid", GetDynamicObjectCanCollid},
    {"SetDynamicObjectCollisionType", SetDynamicObjectCollisionType},
    {"GetDynamicObjectCollisionType", GetDynamicObjectCollisionType},
    {"SetDynamicObjectUpdateOnIdle", SetDynamicObjectUpdateOnIdle},
    {"GetDynamicObjectUpdateOnIdle", GetDynamicObjectUpdateOnIdle},
    {"SetDynamicObjectCollisionThickness", SetDynamicObjectCollisionThickness},
    {"GetDynamicObjectCollisionThickness", GetDynamicObjectCollisionThickness},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap", SetDynamicObjectBoundingRectangleCheckingTileMap},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap", GetDynamicObjectBoundingRectangleCheckingTileMap},
    {"GetStaticLineSegments", GetStaticLineSegments},
    {"GetStaticCircles", GetStaticCircles},
    {"GetStaticLineSegmentsNumber", GetStaticLineSegmentsNumber},
    {"GetStaticCirclesNumber", GetStaticCirclesNumber},
    {"GetDynamicObjectLineSegments", GetDynamicObjectLineSegments},
    {"GetDynamicObjectCircles", GetDynamicObjectCircles},
    {"GetDynamicObjectHotSpots", GetDynamicObjectHotSpots},
    {"GetCurrentDynamicObjectLineSegments", GetCurrentDynamicObjectLineSegments},
    {"GetCurrentDynamicObjectCircles", GetCurrentDynamicObjectCircles},
    {"GetCurrentDynamicObjectHotSpots", GetCurrentDynamicObjectHotSpots},
    {"SetObjectBoundingRectangle", SetObjectBoundingRectangle},
    {"GetObjectBoundingRectangle", GetObjectBoundingRectangle},
    {"GetCurrentObjectBoundingRectangle", GetCurrentObjectBoundingRectangle},
    {nullptr, nullptr},
};

// ------------------------------------------------------------ layer

int LayerGetLineSegments(CollisionLayer& l, lua_State* s)
{
    // Gives the same list as the engine's GetStaticLineSegments, but the layer is the receiver, so
    // no layer number is read or masked.
    if (!l.HasStaticLineSegmentTable())
        return 0;
    return PushStatics(s, l.staticLineSegments, l.nextStaticLineSegment);
}

int LayerGetCircles(CollisionLayer& l, lua_State* s)
{
    if (!l.HasStaticCircleTable())
        return 0;
    return PushStatics(s, l.staticCircles, l.nextStaticCircle);
}

int LayerGetLineSegmentsNumber(CollisionLayer& l, lua_State* s)
{
    // Asks the layer for its count without testing for the table first, so the script gets a
    // number where LayerGetLineSegments may give nil.
    lua_pushinteger(s, l.GetStaticLineSegmentsNumber());
    return 1;
}

int LayerGetCirclesNumber(CollisionLayer& l, lua_State* s)
{
    lua_pushinteger(s, l.GetStaticCirclesNumber());
    return 1;
}

// The Layer prefix keeps the functions apart from the dynamic object's GetLineSegments and
// GetCircles in the same namespace; scripts see the names without it.
const LuaBinding::Row<CollisionLayer> kCollisionLayerEntries[] = {
    {"GetLineSegments", LayerGetLineSegments},
    {"GetCircles", LayerGetCircles},
    {"GetLineSegmentsNumber", LayerGetLineSegmentsNumber},
    {"GetCirclesNumber", LayerGetCirclesNumber},
    {nullptr, nullptr},
};

} // namespace

// The three tables stand outside the unnamed namespace, unlike the rows they point to. A const at
// namespace scope is private to its source unless an extern declaration comes before it, so other
// sources can reach them just through such a declaration.
const LuaBinding::Table<DynamicObject> kDynamicObjectBinding{"DynamicObject", kDynamicObjectEntries, nullptr};
const LuaBinding::Table<CollisionEngine> kCollisionEngineBinding{"CollisionEngine", kCollisionEngineEntries, nullptr};
const LuaBinding::Table<CollisionLayer> kCollisionLayerBinding{"CollisionLayer", kCollisionLayerEntries, nullptr};

} // namespace Collision2D::Script
