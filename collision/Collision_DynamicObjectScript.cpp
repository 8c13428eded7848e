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

int Count(lua_State* state)
{
    return lua_gettop(state);
}

std::uint8_t Flag(lua_State* state, int index)
{
    return lua_toboolean(state, index) ? 1 : 0;
}

CollisionId CheckId(lua_State* state, int index)
{
    return static_cast<CollisionId>(CheckInt(state, index));
}

float CheckFloat(lua_State* state, int index)
{
    return static_cast<float>(luaL_checknumber(state, index));
}

// A point from the table at the last argument position.
Math::Point2D LastPoint(lua_State* state)
{
    return ReadPoint(state, lua_gettop(state));
}

// Pushes a list as a new table under keys 1, 2, 3 ...
template <class Item, class Push>
int PushList(lua_State* state, const std::vector<Item>& items, Push push)
{
    lua_createtable(state, 0, 0);
    int key = 1;
    for (const Item& item : items)
    {
        lua_pushinteger(state, key);
        if (!push(item))
        {
            lua_pop(state, 1);
            continue;
        }
        lua_settable(state, -3);
        ++key;
    }
    return 1;
}

template <class Shape>
int PushShapePointers(lua_State* state, const std::vector<Shape*>& shapes)
{
    return PushList(state, shapes, [state](Shape* shape) {
        if (shape == nullptr)
            return false;
        shape->PushToScript(state);
        return true;
    });
}

int PushCurrentSegments(lua_State* state, std::vector<Math::LineSegment2D>& segments)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        lua_pushinteger(state, static_cast<lua_Integer>(i + 1));
        PushLineSegment(state, &segments[i]);
        lua_settable(state, -3);
    }
    return 1;
}

int PushCurrentCircles(lua_State* state, std::vector<Math::Circle2D>& circles)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < circles.size(); ++i)
    {
        lua_pushinteger(state, static_cast<lua_Integer>(i + 1));
        PushCircle(state, &circles[i]);
        lua_settable(state, -3);
    }
    return 1;
}

int PushHotSpotPoints(lua_State* state, const std::vector<Math::Point2D>& points)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        lua_pushinteger(state, static_cast<lua_Integer>(i + 1));
        PushPoint(state, points[i]);
        lua_settable(state, -3);
    }
    return 1;
}

// ------------------------------------------------------------ dynamic object

int SetZCollision(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetZCollision(static_cast<std::int8_t>(CheckInt(s, 1)));
    return 0;
}

int SetPosition(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetPosition(LastPoint(s));
    return 0;
}

int SetOldPosition(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetOldPosition(LastPoint(s));
    return 0;
}

int SetOrientation(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetOrientation(CheckFloat(s, 1));
    return 0;
}

int SetOldOrientation(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetOldOrientation(CheckFloat(s, 1));
    return 0;
}

int SetUpdateOnIdle(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetUpdateOnIdle(Flag(s, 1));
    return 0;
}

int AddCollisionData(lua_State* s, DynamicObject* o)
{
    const int n = Count(s);
    if (n < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    const std::int32_t animation = n >= 2 ? CheckInt(s, 2) : 0;
    const std::int32_t frame = n >= 3 ? CheckInt(s, 3) : 0;
    o->AddCollisionData(static_cast<CollisionActor*>(ToObject(s, 1)), animation, frame);
    return 0;
}

int SetBoundingRectangle(lua_State* s, DynamicObject* o)
{
    const int n = Count(s);
    if (n < 1 || lua_type(s, 1) != LUA_TUSERDATA || o->currentFrame == nullptr)
        return 0;
    const auto* rectangle = static_cast<const MarrowRect*>(ToObject(s, 1));
    if (rectangle == nullptr)
        return 0;
    o->currentFrame->SetBoundingRectangle(*rectangle, n >= 2 ? lua_toboolean(s, 2) != 0 : true);
    return 0;
}

int SetCollisionType(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetCollisionType(Flag(s, 1));
    return 0;
}

int SetCanCollid(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 2)
        return 0;
    o->SetCanCollid(CheckInt(s, 1), Flag(s, 2));
    return 0;
}

int SetCollisionActor(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 3 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    o->SetCollisionActor(static_cast<CollisionActor*>(ToObject(s, 1)), CheckInt(s, 2), CheckInt(s, 3));
    return 0;
}

int SetCurrentCollisionFrame(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 4)
        return 0;
    o->SetCurrentCollisionFrame(CheckInt(s, 1), CheckInt(s, 2), Flag(s, 3), Flag(s, 4));
    return 0;
}

int SetCollisionThickness(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetCollisionThickness(CheckFloat(s, 1));
    return 0;
}

int SetBoundingRectangleCheckingTileMap(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    o->SetBoundingRectangleCheckingTileMap(Flag(s, 1));
    return 0;
}

int GetCurrentHotSpot(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    PushPoint(s, o->GetCurrentHotSpot(CheckInt(s, 1)));
    return 1;
}

int GetBoundingRectangle(lua_State* s, DynamicObject* o)
{
    return PushRectangleCopy(s, o->boundingRectangle), 1;
}

int GetBoundingRectangleCheckingTileMap(lua_State* s, DynamicObject* o)
{
    lua_pushinteger(s, o->boundingRectangleCheckingTileMap);
    return 1;
}

int GetCanCollid(lua_State* s, DynamicObject* o)
{
    if (Count(s) < 1)
        return 0;
    lua_pushinteger(s, o->GetCanCollid(CheckInt(s, 1)));
    return 1;
}

int GetCircles(lua_State* s, DynamicObject* o)
{
    if (o->currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o->currentFrame->circles);
}

int GetCurrentBoundingRectangle(lua_State* s, DynamicObject* o)
{
    return PushRectangleCopy(s, o->currentBoundingRectangle), 1;
}

int GetCurrentCircles(lua_State* s, DynamicObject* o)
{
    return PushCurrentCircles(s, o->currentCircles);
}

int GetCurrentHotSpots(lua_State* s, DynamicObject* o)
{
    return PushHotSpotPoints(s, o->currentHotSpots);
}

int GetCurrentLineSegments(lua_State* s, DynamicObject* o)
{
    return PushCurrentSegments(s, o->currentLineSegments);
}

int GetHotSpots(lua_State* s, DynamicObject* o)
{
    if (o->currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o->currentFrame->hotSpots);
}

int GetLineSegments(lua_State* s, DynamicObject* o)
{
    if (o->currentFrame == nullptr)
        return 0;
    return PushShapePointers(s, o->currentFrame->lineSegments);
}

const EntryRow<DynamicObject> kDynamicObjectEntries[] = {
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
    return e->GetDynamicObject(CheckId(s, 1));
}

int SetMaximumInterpolationValue(lua_State* s, CollisionEngine*)
{
    if (Count(s) < 1)
        return 0;
    const std::int32_t value = CheckInt(s, 1);
    if (value > 1)
        DynamicObject::SetMaximumInterpolationValue(value);
    return 0;
}

int GetMaximumInterpolationValue(lua_State* s, CollisionEngine*)
{
    lua_pushinteger(s, DynamicObject::GetMaximumInterpolationValue());
    return 1;
}

int ObjectInCollision(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    lua_pushboolean(s, e->ObjectInCollision(CheckId(s, 1)));
    return 1;
}

int SetObjectZCollision(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2)
        return 0;
    lua_pushinteger(s, static_cast<lua_Integer>(e->SetObjectZCollision(CheckId(s, 1), static_cast<std::uint8_t>(CheckInt(s, 2)))));
    return 1;
}

int GetObjectZCollision(lua_State* s, CollisionEngine*)
{
    if (Count(s) < 1)
        return 0;
    lua_pushinteger(s, static_cast<lua_Integer>((CheckId(s, 1) >> 16) & 0xFFu));
    return 1;
}

int SetDynamicObjectCanCollid(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 3)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, e))
        o->SetCanCollid(CheckInt(s, 2), Flag(s, 3));
    return 0;
}

int GetDynamicObjectCanCollid(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2)
        return 0;
    const DynamicObject* o = DynamicArgument(s, e);
    lua_pushinteger(s, o != nullptr ? o->GetCanCollid(CheckInt(s, 2)) : 0);
    return 1;
}

int SetDynamicObjectCollisionType(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, e))
        o->SetCollisionType(Flag(s, 2));
    return 0;
}

int GetDynamicObjectCollisionType(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, e);
    lua_pushboolean(s, o != nullptr && o->collisionType != 0);
    return 1;
}

int SetDynamicObjectUpdateOnIdle(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, e))
        o->SetUpdateOnIdle(Count(s) >= 2 ? Flag(s, 2) : 0);
    return 0;
}

int GetDynamicObjectUpdateOnIdle(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, e);
    lua_pushinteger(s, o != nullptr ? o->updateOnIdle : 0);
    return 1;
}

int SetDynamicObjectCollisionThickness(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, e))
        o->SetCollisionThickness(CheckFloat(s, 2));
    return 0;
}

int GetDynamicObjectCollisionThickness(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, e);
    lua_pushnumber(s, o != nullptr ? o->collisionThickness : 0.0f);
    return 1;
}

int SetDynamicObjectBoundingRectangleCheckingTileMap(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2)
        return 0;
    if (DynamicObject* o = DynamicArgument(s, e))
        o->SetBoundingRectangleCheckingTileMap(Flag(s, 2));
    return 0;
}

int GetDynamicObjectBoundingRectangleCheckingTileMap(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    const DynamicObject* o = DynamicArgument(s, e);
    lua_pushinteger(s, o != nullptr ? o->boundingRectangleCheckingTileMap : 0);
    return 1;
}

// The layer a layer-number argument names; null (no result) for none.
CollisionLayer* LayerArgument(lua_State* s, CollisionEngine* e)
{
    return e->GetLayer(static_cast<std::size_t>(CheckInt(s, 1) & 255));
}

template <class Static>
int PushStatics(lua_State* s, const std::vector<Static*>& table, std::int32_t next)
{
    lua_createtable(s, 0, 0);
    int key = 1;
    for (std::int32_t slot = 1; slot < next && static_cast<std::size_t>(slot) < table.size(); ++slot)
    {
        if (Static* item = table[static_cast<std::size_t>(slot)])
        {
            lua_pushinteger(s, key++);
            item->PushToScript(s);
            lua_settable(s, -3);
        }
    }
    return 1;
}

int GetStaticLineSegments(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, e);
    if (layer == nullptr || !layer->HasStaticLineSegmentTable())
        return 0;
    return PushStatics(s, layer->staticLineSegments, layer->nextStaticLineSegment);
}

int GetStaticCircles(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, e);
    if (layer == nullptr || !layer->HasStaticCircleTable())
        return 0;
    return PushStatics(s, layer->staticCircles, layer->nextStaticCircle);
}

int GetStaticLineSegmentsNumber(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, e);
    if (layer == nullptr)
        return 0;
    lua_pushinteger(s, layer->GetStaticLineSegmentsNumber());
    return 1;
}

int GetStaticCirclesNumber(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(s, e);
    if (layer == nullptr)
        return 0;
    lua_pushinteger(s, layer->GetStaticCirclesNumber());
    return 1;
}

int GetDynamicObjectLineSegments(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetLineSegments(s, o) : 0;
}

int GetDynamicObjectCircles(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetCircles(s, o) : 0;
}

int GetDynamicObjectHotSpots(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetHotSpots(s, o) : 0;
}

int GetCurrentDynamicObjectLineSegments(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetCurrentLineSegments(s, o) : 0;
}

int GetCurrentDynamicObjectCircles(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetCurrentCircles(s, o) : 0;
}

int GetCurrentDynamicObjectHotSpots(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    DynamicObject* o = DynamicArgument(s, e);
    return o != nullptr ? GetCurrentHotSpots(s, o) : 0;
}

int SetObjectBoundingRectangle(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 2 || lua_type(s, 2) != LUA_TUSERDATA)
        return 0;
    const auto* rectangle = static_cast<const MarrowRect*>(ToObject(s, 2));
    if (rectangle != nullptr)
        e->SetObjectBoundingRectangle(CheckId(s, 1), *rectangle);
    return 0;
}

int GetObjectBoundingRectangle(lua_State* s, CollisionEngine* e)
{
    if (Count(s) < 1)
        return 0;
    MarrowRect rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    e->GetObjectBoundingRectangle(CheckId(s, 1), rectangle);
    PushRectangleCopy(s, rectangle);
    return 1;
}

int GetCurrentObjectBoundingRectangle(lua_State* s, CollisionEngine* e)
{
    MarrowRect rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    e->GetCurrentObjectBoundingRectangle(CheckId(s, 1), rectangle);
    PushRectangleCopy(s, rectangle);
    return 1;
}

const EntryRow<CollisionEngine> kCollisionEngineEntries[] = {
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

int LayerGetLineSegments(lua_State* s, CollisionLayer* l)
{
    if (!l->HasStaticLineSegmentTable())
        return 0;
    return PushStatics(s, l->staticLineSegments, l->nextStaticLineSegment);
}

int LayerGetCircles(lua_State* s, CollisionLayer* l)
{
    if (!l->HasStaticCircleTable())
        return 0;
    return PushStatics(s, l->staticCircles, l->nextStaticCircle);
}

int LayerGetLineSegmentsNumber(lua_State* s, CollisionLayer* l)
{
    lua_pushinteger(s, l->GetStaticLineSegmentsNumber());
    return 1;
}

int LayerGetCirclesNumber(lua_State* s, CollisionLayer* l)
{
    lua_pushinteger(s, l->GetStaticCirclesNumber());
    return 1;
}

const EntryRow<CollisionLayer> kCollisionLayerEntries[] = {
    {"GetLineSegments", LayerGetLineSegments},
    {"GetCircles", LayerGetCircles},
    {"GetLineSegmentsNumber", LayerGetLineSegmentsNumber},
    {"GetCirclesNumber", LayerGetCirclesNumber},
    {nullptr, nullptr},
};

} // namespace

const BindingTable<DynamicObject> kDynamicObjectBinding{"DynamicObject", kDynamicObjectEntries, nullptr};
const BindingTable<CollisionEngine> kCollisionEngineBinding{"CollisionEngine", kCollisionEngineEntries, nullptr};
const BindingTable<CollisionLayer> kCollisionLayerBinding{"CollisionLayer", kCollisionLayerEntries, nullptr};

} // namespace Collision2D::Script
