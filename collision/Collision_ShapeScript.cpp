// Script entries and properties of rectangles, collision frames, animations,
// actors, dynamic and static shapes, and of segments and circles.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"

#include <cmath>
#include <new>

namespace Collision2D::Script
{

int CheckInt(lua_State* state, int index)
{
    const double value = std::trunc(luaL_checknumber(state, index));
    // Not a number, or beyond what a 64-bit conversion can hold: 0.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    // Values beyond the 32-bit range wrap as the stored integers always did.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

namespace
{

// A value owned by its userdata: the address slot points at the copy.
template <class T>
struct OwnedCopy
{
    T* self;
    T value;
};

template <class T>
int PushCopy(lua_State* state, const T& value, const char* typeName)
{
    void* memory = lua_newuserdata(state, sizeof(OwnedCopy<T>));
    auto* copy = static_cast<OwnedCopy<T>*>(memory);
    new (&copy->value) T(value);
    copy->self = &copy->value;
    luaL_getmetatable(state, typeName);
    return lua_setmetatable(state, -2);
}

int Count(lua_State* state)
{
    return lua_gettop(state);
}

// A point from a table's "X" and "Y", each checked as a number.
Math::Point2D CheckPointTable(lua_State* state, int index)
{
    luaL_checktype(state, index, LUA_TTABLE);
    lua_getfield(state, index, "X");
    const float x = static_cast<float>(luaL_checknumber(state, -1));
    lua_getfield(state, index, "Y");
    const float y = static_cast<float>(luaL_checknumber(state, -1));
    lua_pop(state, 2);
    return Math::Point2D(x, y);
}

// ------------------------------------------------------------ rectangle

template <float MarrowRect::*Field>
int GetRectField(lua_State* state, MarrowRect* r)
{
    lua_pushnumber(state, r->*Field);
    return 1;
}

template <float MarrowRect::*Field>
int SetRectField(lua_State* state, MarrowRect* r)
{
    r->*Field = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

const PropertyRow<MarrowRect> kMarrowRectProperties[] = {
    {"top", GetRectField<&MarrowRect::top>, SetRectField<&MarrowRect::top>},
    {"left", GetRectField<&MarrowRect::left>, SetRectField<&MarrowRect::left>},
    {"right", GetRectField<&MarrowRect::right>, SetRectField<&MarrowRect::right>},
    {"bottom", GetRectField<&MarrowRect::bottom>, SetRectField<&MarrowRect::bottom>},
    {nullptr, nullptr, nullptr},
};

// ------------------------------------------------------------ frames, animations, actors

int FrameAddCollisionData(lua_State* s, CollisionFrame* f)
{
    const int n = Count(s);
    if (n == 2)
    {
        f->AddCollisionData(CheckPointTable(s, 1), lua_toboolean(s, 2) != 0);
    }
    else if (n == 4 && lua_istable(s, 2))
    {
        const Math::Point2D a = CheckPointTable(s, 1);
        const Math::Point2D b = CheckPointTable(s, 2);
        f->AddCollisionData(a, b, CheckInt(s, 3), lua_toboolean(s, 4) != 0);
    }
    else if (n == 4)
    {
        const Math::Point2D centre = CheckPointTable(s, 1);
        const float radius = static_cast<float>(luaL_checknumber(s, 2));
        f->AddCollisionData(centre, radius, CheckInt(s, 3), lua_toboolean(s, 4) != 0);
    }
    return 0;
}

int FrameSetBoundingRectangle(lua_State* s, CollisionFrame* f)
{
    const int n = Count(s);
    if ((n != 1 && n != 2) || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    const auto* rectangle = static_cast<const MarrowRect*>(ToObject(s, 1));
    if (rectangle != nullptr)
        f->SetBoundingRectangle(*rectangle, n == 1 ? true : lua_toboolean(s, 2) != 0);
    return 0;
}

const EntryRow<CollisionFrame> kFrameEntries[] = {
    {"AddCollisionData", FrameAddCollisionData},
    {"SetBoundingRectangle", FrameSetBoundingRectangle},
    {nullptr, nullptr},
};

int AnimationAddCollisionFrame(lua_State* s, CollisionAnimation* a)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    if (auto* frame = static_cast<CollisionFrame*>(ToObject(s, 1)))
        a->AddCollisionFrame(frame);
    return 0;
}

const EntryRow<CollisionAnimation> kAnimationEntries[] = {
    {"AddCollisionFrame", AnimationAddCollisionFrame},
    {nullptr, nullptr},
};

int ActorAddCollisionAnimation(lua_State* s, CollisionActor* a)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    if (auto* animation = static_cast<CollisionAnimation*>(ToObject(s, 1)))
        a->AddCollisionAnimation(animation);
    return 0;
}

const EntryRow<CollisionActor> kActorEntries[] = {
    {"AddCollisionAnimation", ActorAddCollisionAnimation},
    {nullptr, nullptr},
};

// ------------------------------------------------------------ dynamic shapes

template <class Shape>
int SetUserId(lua_State* s, Shape* shape)
{
    if (Count(s) < 1)
        return 0;
    shape->userId = CheckInt(s, 1);
    return 0;
}

template <class Shape>
int GetUserId(lua_State* s, Shape* shape)
{
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape->userId)));
    return 1;
}

template <std::unique_ptr<Math::LineSegment2D> DynamicCollisionLineSegment::*Variant>
int GetSegmentVariant(lua_State* s, DynamicCollisionLineSegment* shape)
{
    Math::LineSegment2D* member = (shape->*Variant).get();
    return member != nullptr ? GetLineSegmentProperty(s, member) : 0;
}

template <std::unique_ptr<Math::LineSegment2D> DynamicCollisionLineSegment::*Variant>
int SetSegmentVariant(lua_State* s, DynamicCollisionLineSegment* shape)
{
    Math::LineSegment2D* member = (shape->*Variant).get();
    return member != nullptr ? SetLineSegmentProperty(s, member) : 0;
}

const EntryRow<DynamicCollisionLineSegment> kDynamicSegmentEntries[] = {
    {"SetUserId", SetUserId<DynamicCollisionLineSegment>},
    {"GetUserId", GetUserId<DynamicCollisionLineSegment>},
    {nullptr, nullptr},
};

const PropertyRow<DynamicCollisionLineSegment> kDynamicSegmentProperties[] = {
    {"lineSegmentNoFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentNoFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentNoFlip>},
    {"lineSegmentHVFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHVFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHVFlip>},
    {"lineSegmentHFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHFlip>},
    {"lineSegmentVFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentVFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentVFlip>},
    {nullptr, nullptr, nullptr},
};

template <std::unique_ptr<Math::Circle2D> DynamicCollisionCircle::*Variant>
int GetCircleVariant(lua_State* s, DynamicCollisionCircle* shape)
{
    Math::Circle2D* member = (shape->*Variant).get();
    return member != nullptr ? GetCircleProperty(s, member) : 0;
}

template <std::unique_ptr<Math::Circle2D> DynamicCollisionCircle::*Variant>
int SetCircleVariant(lua_State* s, DynamicCollisionCircle* shape)
{
    Math::Circle2D* member = (shape->*Variant).get();
    return member != nullptr ? SetCircleProperty(s, member) : 0;
}

const EntryRow<DynamicCollisionCircle> kDynamicCircleEntries[] = {
    {"SetUserId", SetUserId<DynamicCollisionCircle>},
    {"GetUserId", GetUserId<DynamicCollisionCircle>},
    {nullptr, nullptr},
};

const PropertyRow<DynamicCollisionCircle> kDynamicCircleProperties[] = {
    {"circleNoFlip", GetCircleVariant<&DynamicCollisionCircle::circleNoFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleNoFlip>},
    {"circleHVFlip", GetCircleVariant<&DynamicCollisionCircle::circleHVFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleHVFlip>},
    {"circleHFlip", GetCircleVariant<&DynamicCollisionCircle::circleHFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleHFlip>},
    {"circleVFlip", GetCircleVariant<&DynamicCollisionCircle::circleVFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleVFlip>},
    {nullptr, nullptr, nullptr},
};

template <std::unique_ptr<Math::Point2D> DynamicCollisionHotSpot::*Variant>
int GetHotSpotVariant(lua_State* s, DynamicCollisionHotSpot* shape)
{
    const Math::Point2D* point = (shape->*Variant).get();
    PushPoint(s, point != nullptr ? *point : Math::Point2D(0.0f, 0.0f));
    return 1;
}

template <std::unique_ptr<Math::Point2D> DynamicCollisionHotSpot::*Variant>
int SetHotSpotVariant(lua_State* s, DynamicCollisionHotSpot* shape)
{
    if (Count(s) < 1)
        return 0;
    const Math::Point2D point = ReadPoint(s, 1);
    if (shape->*Variant)
        *(shape->*Variant) = point;
    else
        shape->*Variant = std::make_unique<Math::Point2D>(point);
    return 0;
}

const EntryRow<DynamicCollisionHotSpot> kHotSpotEntries[] = {
    {"GetHotSpotNoFlip", GetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotNoFlip>},
    {"GetHotSpotHVFlip", GetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotHVFlip>},
    {"GetHotSpotHFlip", GetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotHFlip>},
    {"GetHotSpotVFlip", GetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotVFlip>},
    {"SetHotSpotNoFlip", SetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotNoFlip>},
    {"SetHotSpotHVFlip", SetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotHVFlip>},
    {"SetHotSpotHFlip", SetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotHFlip>},
    {"SetHotSpotVFlip", SetHotSpotVariant<&DynamicCollisionHotSpot::hotSpotVFlip>},
    {nullptr, nullptr},
};

// ------------------------------------------------------------ static shapes

template <class Static>
int StaticSetZCollision(lua_State* s, Static* shape)
{
    if (Count(s) < 1)
        return 0;
    shape->SetZCollision(static_cast<std::uint8_t>(CheckInt(s, 1) & 0xFF));
    return 0;
}

template <class Static>
int StaticGetId(lua_State* s, Static* shape)
{
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape->GetId())));
    return 1;
}

template <class Static>
int StaticSetUserId(lua_State* s, Static* shape)
{
    if (Count(s) < 1)
        return 0;
    shape->SetUserId(CheckInt(s, 1));
    return 0;
}

template <class Static>
int StaticGetUserId(lua_State* s, Static* shape)
{
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape->GetUserId())));
    return 1;
}

template <class Static>
int StaticGetZ(lua_State* s, Static* shape)
{
    lua_pushinteger(s, shape->GetZCollision());
    return 1;
}

// A script-given shape is copied into a shape the static owns, so that the
// script's value and the static never free the same object.
int StaticSetCircle(lua_State* s, StaticCollisionCircle* shape)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    if (const auto* circle = static_cast<const Math::Circle2D*>(ToObject(s, 1)))
        shape->SetCircle(new Math::Circle2D(*circle));
    return 0;
}

int StaticGetCircle(lua_State* s, StaticCollisionCircle* shape)
{
    if (shape->GetCircle() == nullptr)
        return 0;
    PushCircle(s, shape->GetCircle());
    return 1;
}

int StaticSetLineSegment(lua_State* s, StaticCollisionLineSegment* shape)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    if (const auto* segment = static_cast<const Math::LineSegment2D*>(ToObject(s, 1)))
        shape->SetLineSegment(new Math::LineSegment2D(*segment));
    return 0;
}

int StaticGetLineSegment(lua_State* s, StaticCollisionLineSegment* shape)
{
    if (shape->GetLineSegment() == nullptr)
        return 0;
    PushLineSegment(s, shape->GetLineSegment());
    return 1;
}

const EntryRow<StaticCollisionCircle> kStaticCircleEntries[] = {
    {"SetZCollision", StaticSetZCollision<StaticCollisionCircle>},
    {"SetCircle", StaticSetCircle},
    {"GetCircle", StaticGetCircle},
    {"GetId", StaticGetId<StaticCollisionCircle>},
    {"SetUserId", StaticSetUserId<StaticCollisionCircle>},
    {"GetUserId", StaticGetUserId<StaticCollisionCircle>},
    {"GetZ_Collision", StaticGetZ<StaticCollisionCircle>},
    {nullptr, nullptr},
};

int StaticCircleProperty(lua_State* s, StaticCollisionCircle* shape)
{
    return shape->GetCircle() != nullptr ? GetCircleProperty(s, shape->GetCircle()) : 0;
}

int SetStaticCircleProperty(lua_State* s, StaticCollisionCircle* shape)
{
    return shape->GetCircle() != nullptr ? SetCircleProperty(s, shape->GetCircle()) : 0;
}

const PropertyRow<StaticCollisionCircle> kStaticCircleProperties[] = {
    {"circle", StaticCircleProperty, SetStaticCircleProperty},
    {nullptr, nullptr, nullptr},
};

const EntryRow<StaticCollisionLineSegment> kStaticSegmentEntries[] = {
    {"SetZCollision", StaticSetZCollision<StaticCollisionLineSegment>},
    {"SetLineSegment", StaticSetLineSegment},
    {"GetLineSegment", StaticGetLineSegment},
    {"GetId", StaticGetId<StaticCollisionLineSegment>},
    {"SetUserId", StaticSetUserId<StaticCollisionLineSegment>},
    {"GetUserId", StaticGetUserId<StaticCollisionLineSegment>},
    {"GetZ_Collision", StaticGetZ<StaticCollisionLineSegment>},
    {nullptr, nullptr},
};

int StaticSegmentProperty(lua_State* s, StaticCollisionLineSegment* shape)
{
    return shape->GetLineSegment() != nullptr ? GetLineSegmentProperty(s, shape->GetLineSegment()) : 0;
}

int SetStaticSegmentProperty(lua_State* s, StaticCollisionLineSegment* shape)
{
    return shape->GetLineSegment() != nullptr ? SetLineSegmentProperty(s, shape->GetLineSegment()) : 0;
}

const PropertyRow<StaticCollisionLineSegment> kStaticSegmentProperties[] = {
    {"lineSegment", StaticSegmentProperty, SetStaticSegmentProperty},
    {nullptr, nullptr, nullptr},
};

// ------------------------------------------------------------ segments and circles

int SegmentGetPointA(lua_State* s, Math::LineSegment2D* segment)
{
    PushPoint(s, segment->pointA);
    return 1;
}

int SegmentSetPointA(lua_State* s, Math::LineSegment2D* segment)
{
    if (Count(s) < 1)
        return 0;
    segment->pointA = ReadPoint(s, 1);
    return 0;
}

int SegmentGetPointB(lua_State* s, Math::LineSegment2D* segment)
{
    PushPoint(s, segment->pointB);
    return 1;
}

int SegmentSetPointB(lua_State* s, Math::LineSegment2D* segment)
{
    if (Count(s) < 1)
        return 0;
    segment->pointB = ReadPoint(s, 1);
    return 0;
}

template <class T>
const T* ObjectArgument(lua_State* s, int index)
{
    return lua_type(s, index) == LUA_TUSERDATA ? static_cast<const T*>(ToObject(s, index)) : nullptr;
}

int SegmentClassifyToLineSegment(lua_State* s, Math::LineSegment2D* segment)
{
    if (Count(s) < 1)
        return 0;
    Math::LineSegment2D other;
    if (const auto* given = ObjectArgument<Math::LineSegment2D>(s, 1))
        other = *given;
    else if (Count(s) >= 2)
        other = Math::LineSegment2D(ReadPoint(s, 1), ReadPoint(s, 2));
    else
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    Math::LineSegment2D overlap;
    lua_pushinteger(s, segment->ClassifyToLineSegment(other, point, overlap));
    PushPoint(s, point);
    PushLineSegmentCopy(s, overlap);
    return 3;
}

template <bool (Math::LineSegment2D::*Predicate)(const Math::LineSegment2D&) const>
int SegmentPredicate(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* other = ObjectArgument<Math::LineSegment2D>(s, 1);
    if (other == nullptr)
        return 0;
    lua_pushboolean(s, (segment->*Predicate)(*other));
    return 1;
}

int SegmentAngleBetween(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* other = ObjectArgument<Math::LineSegment2D>(s, 1);
    if (other == nullptr)
        return 0;
    lua_pushnumber(s, segment->AngleBetween(*other));
    return 1;
}

int SegmentClassifyToCircle(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* circle = ObjectArgument<Math::Circle2D>(s, 1);
    if (circle == nullptr)
        return 0;
    Math::Point2D points[2];
    lua_pushinteger(s, segment->ClassifyToCircle(*circle, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

int SegmentTangent(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* circle = ObjectArgument<Math::Circle2D>(s, 1);
    if (circle == nullptr)
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    lua_pushboolean(s, segment->Tangent(*circle, point));
    PushPoint(s, point);
    return 2;
}

int SegmentClassifyToRay(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* ray = ObjectArgument<Math::Ray2D>(s, 1);
    if (ray == nullptr)
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    Math::LineSegment2D overlap;
    lua_pushinteger(s, segment->ClassifyToRay(*ray, point, overlap));
    PushPoint(s, point);
    PushLineSegmentCopy(s, overlap);
    return 3;
}

int SegmentClassifyToLine(lua_State* s, Math::LineSegment2D* segment)
{
    const auto* line = ObjectArgument<Math::Line2D>(s, 1);
    if (line == nullptr)
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    lua_pushinteger(s, segment->ClassifyToLine(*line, point));
    PushPoint(s, point);
    return 2;
}

const EntryRow<Math::LineSegment2D> kLineSegmentEntries[] = {
    {"GetPointA", SegmentGetPointA},
    {"SetPointA", SegmentSetPointA},
    {"GetPointB", SegmentGetPointB},
    {"SetPointB", SegmentSetPointB},
    {"ClassifyToLineSegment", SegmentClassifyToLineSegment},
    {"Perpendicular", SegmentPredicate<&Math::LineSegment2D::Perpendicular>},
    {"Parallel", SegmentPredicate<&Math::LineSegment2D::Parallel>},
    {"Alligned", SegmentPredicate<&Math::LineSegment2D::Alligned>},
    {"AngleBetween", SegmentAngleBetween},
    {"ClassifyToCircle", SegmentClassifyToCircle},
    {"Tangent", SegmentTangent},
    {"ClassifyToRay", SegmentClassifyToRay},
    {"ClassifyToLine", SegmentClassifyToLine},
    {nullptr, nullptr},
};

int CircleGetCenter(lua_State* s, Math::Circle2D* circle)
{
    PushPoint(s, circle->center);
    return 1;
}

int CircleSetCenter(lua_State* s, Math::Circle2D* circle)
{
    if (Count(s) < 1)
        return 0;
    circle->center = ReadPoint(s, 1);
    return 0;
}

int CircleGetRadius(lua_State* s, Math::Circle2D* circle)
{
    lua_pushnumber(s, circle->radius);
    return 1;
}

int CircleSetRadius(lua_State* s, Math::Circle2D* circle)
{
    if (Count(s) < 1)
        return 0;
    circle->radius = static_cast<float>(luaL_checknumber(s, 1));
    return 0;
}

int CircleClassifyToCircle(lua_State* s, Math::Circle2D* circle)
{
    if (Count(s) < 1)
        return 0;
    Math::Circle2D other;
    if (const auto* given = ObjectArgument<Math::Circle2D>(s, 1))
        other = *given;
    else if (Count(s) >= 2)
        other = Math::Circle2D(ReadPoint(s, 1), static_cast<float>(luaL_checknumber(s, 2)));
    else
        return 0;
    Math::Point2D points[2];
    lua_pushinteger(s, circle->ClassifyToCircle(other, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

int CircleClassifyToLineSegment(lua_State* s, Math::Circle2D* circle)
{
    const auto* segment = ObjectArgument<Math::LineSegment2D>(s, 1);
    if (segment == nullptr)
        return 0;
    Math::Point2D points[2];
    lua_pushinteger(s, circle->ClassifyToLineSegment(*segment, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

const EntryRow<Math::Circle2D> kCircleEntries[] = {
    {"GetCenter", CircleGetCenter},
    {"SetCenter", CircleSetCenter},
    {"GetRadius", CircleGetRadius},
    {"SetRadius", CircleSetRadius},
    {"ClassifyToCircle", CircleClassifyToCircle},
    {"ClassifyToLineSegment", CircleClassifyToLineSegment},
    {nullptr, nullptr},
};

} // namespace

int PushLineSegment(lua_State* state, Math::LineSegment2D* segment)
{
    return PushObject(state, segment, "LineSegment2D");
}

int PushCircle(lua_State* state, Math::Circle2D* circle)
{
    return PushObject(state, circle, "Circle2D");
}

int PushRectangleCopy(lua_State* state, const MarrowRect& rectangle)
{
    return PushCopy(state, rectangle, "MarrowRect");
}

int PushLineSegmentCopy(lua_State* state, const Math::LineSegment2D& segment)
{
    return PushCopy(state, segment, "LineSegment2D");
}

int PushCircleCopy(lua_State* state, const Math::Circle2D& circle)
{
    return PushCopy(state, circle, "Circle2D");
}

int GetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member)
{
    PushLineSegment(state, member);
    return 1;
}

int SetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member)
{
    if (const auto* given = ObjectArgument<Math::LineSegment2D>(state, 3))
        *member = *given;
    return 0;
}

int GetCircleProperty(lua_State* state, Math::Circle2D* member)
{
    PushCircle(state, member);
    return 1;
}

int SetCircleProperty(lua_State* state, Math::Circle2D* member)
{
    if (const auto* given = ObjectArgument<Math::Circle2D>(state, 3))
        *member = *given;
    return 0;
}

const BindingTable<MarrowRect> kMarrowRectBinding{"MarrowRect", nullptr, kMarrowRectProperties};
const BindingTable<CollisionFrame> kCollisionFrameBinding{"CollisionFrame", kFrameEntries, nullptr};
const BindingTable<CollisionAnimation> kCollisionAnimationBinding{"CollisionAnimation", kAnimationEntries, nullptr};
const BindingTable<CollisionActor> kCollisionActorBinding{"CollisionActor", kActorEntries, nullptr};
const BindingTable<DynamicCollisionLineSegment> kDynamicCollisionLineSegmentBinding{
    "DynamicCollisionLineSegment", kDynamicSegmentEntries, kDynamicSegmentProperties};
const BindingTable<DynamicCollisionCircle> kDynamicCollisionCircleBinding{"DynamicCollisionCircle",
                                                                          kDynamicCircleEntries,
                                                                          kDynamicCircleProperties};
const BindingTable<DynamicCollisionHotSpot> kDynamicCollisionHotSpotBinding{"DynamicCollisionHotSpot",
                                                                            kHotSpotEntries, nullptr};
const BindingTable<StaticCollisionCircle> kStaticCollisionCircleBinding{"StaticCollisionCircle",
                                                                        kStaticCircleEntries,
                                                                        kStaticCircleProperties};
const BindingTable<StaticCollisionLineSegment> kStaticCollisionLineSegmentBinding{
    "StaticCollisionLineSegment", kStaticSegmentEntries, kStaticSegmentProperties};
const BindingTable<Math::LineSegment2D> kLineSegment2DBinding{"LineSegment2D", kLineSegmentEntries, nullptr};
const BindingTable<Math::Circle2D> kCircle2DBinding{"Circle2D", kCircleEntries, nullptr};

void RegisterCollisionBindings(lua_State* state)
{
    RegisterBinding(state, kDynamicObjectBinding);
    RegisterBinding(state, kCollisionEngineBinding);
    RegisterBinding(state, kCollisionLayerBinding);
    RegisterBinding(state, kMarrowRectBinding);
    RegisterBinding(state, kCollisionFrameBinding);
    RegisterBinding(state, kCollisionAnimationBinding);
    RegisterBinding(state, kCollisionActorBinding);
    RegisterBinding(state, kDynamicCollisionLineSegmentBinding);
    RegisterBinding(state, kDynamicCollisionCircleBinding);
    RegisterBinding(state, kDynamicCollisionHotSpotBinding);
    RegisterBinding(state, kStaticCollisionCircleBinding);
    RegisterBinding(state, kStaticCollisionLineSegmentBinding);
    RegisterBinding(state, kTileMapBinding);
    RegisterBinding(state, kTileBinding);
    RegisterBinding(state, kCellBinding);
    RegisterBinding(state, kLineSegment2DBinding);
    RegisterBinding(state, kCircle2DBinding);
}

} // namespace Collision2D::Script
