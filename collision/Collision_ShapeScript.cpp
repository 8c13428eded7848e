// Script entries and properties of rectangles, collision frames, animations,
// actors, dynamic and static shapes, and of segments and circles.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"
#include "Math_Script.h"

#include <cmath>

namespace Collision2D::Script
{

// Truncates first, then narrows through 64 and unsigned 32 bits, so that the wrap is well defined.
// For example -2.7 gives -2, 4294967295 gives -1 and 4294967301 gives 5. Code that hands ids to
// scripts as unsigned numbers relies on this to get the same bits back.
int CheckInt(lua_State* state, int index)
{
    // A value that is no number raises a Lua error here. NaN does pass as a number; it fails both
    // comparisons below, which is why the range test is written as a negated whole.
    const double value = std::trunc(luaL_checknumber(state, index));
    // Not a number, or beyond what a 64-bit conversion can hold: 0.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    // Values beyond the 32-bit range wrap as the stored integers always did.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

namespace
{

// A point from a table's "X" and "Y", each checked as a number.
Math::Point2D CheckPointTable(lua_State* state, int index)
{
    // Stricter than ReadPoint: a value that is no table, or a coordinate that is no number, raises
    // a Lua error instead of reading as 0. It also uses lua_getfield, so metamethods can run. The
    // index must be positive, because the first push would shift a negative one before Y is read.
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
int GetRectField(MarrowRect& r, lua_State* state)
{
    // The member pointer is a template argument, so each field gets a plain function of its own
    // that fits a property row.
    lua_pushnumber(state, r.*Field);
    return 1;
}

// Property setters find the new value at index 3, while the method entries in this file count
// their arguments from 1. A value that is no number raises an error before the field is touched.
template <float MarrowRect::*Field>
int SetRectField(MarrowRect& r, lua_State* state)
{
    r.*Field = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

// Closed by a row of nulls, because the binding receives the array without a length. The other row
// arrays here end the same way, and new rows belong above that last one.
const LuaBinding::PropertyRow<MarrowRect> kMarrowRectProperties[] = {
    {"top", GetRectField<&MarrowRect::top>, SetRectField<&MarrowRect::top>},
    {"left", GetRectField<&MarrowRect::left>, SetRectField<&MarrowRect::left>},
    {"right", GetRectField<&MarrowRect::right>, SetRectField<&MarrowRect::right>},
    {"bottom", GetRectField<&MarrowRect::bottom>, SetRectField<&MarrowRect::bottom>},
    {nullptr, nullptr, nullptr},
};

// ------------------------------------------------------------ frames, animations, actors

int FrameAddCollisionData(CollisionFrame& f, lua_State* s)
{
    // The argument count and the type of the second argument pick the overload. Two arguments are
    // a point and a flag. Four are two points, a number and a flag when the second is a table,
    // otherwise a centre, a radius, a number and a flag. Any other count does nothing and raises
    // no error.
    const int n = Count(s);
    if (n == 2)
    {
        f.AddCollisionData(CheckPointTable(s, 1), lua_toboolean(s, 2) != 0);
    }
    else if (n == 4 && lua_istable(s, 2))
    {
        // Read into locals because C++ leaves the order of call arguments open. This way a bad
        // first point is reported before a bad second one.
        const Math::Point2D a = CheckPointTable(s, 1);
        const Math::Point2D b = CheckPointTable(s, 2);
        f.AddCollisionData(a, b, CheckInt(s, 3), lua_toboolean(s, 4) != 0);
    }
    else if (n == 4)
    {
        // Reached when the second of four arguments is no table, so a value that is neither table
        // nor number fails in luaL_checknumber below.
        const Math::Point2D centre = CheckPointTable(s, 1);
        const float radius = static_cast<float>(luaL_checknumber(s, 2));
        f.AddCollisionData(centre, radius, CheckInt(s, 3), lua_toboolean(s, 4) != 0);
    }
    return 0;
}

int FrameSetBoundingRectangle(CollisionFrame& f, lua_State* s)
{
    // The flag is optional and counts as true when left out, so a call with the rectangle alone
    // equals one with true as second argument. Other argument counts, and a first argument that is
    // no userdata, are ignored.
    const int n = Count(s);
    if ((n != 1 && n != 2) || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    // A userdata of another kind comes back as null and leaves the frame's rectangle as it was.
    const auto* rectangle = LuaBinding::ToObject<MarrowRect>(s, 1, {"MarrowRect"});
    if (rectangle != nullptr)
        f.SetBoundingRectangle(*rectangle, n == 1 ? true : lua_toboolean(s, 2) != 0);
    return 0;
}

const LuaBinding::Row<CollisionFrame> kFrameEntries[] = {
    {"AddCollisionData", FrameAddCollisionData},
    {"SetBoundingRectangle", FrameSetBoundingRectangle},
    {nullptr, nullptr},
};

int AnimationAddCollisionFrame(CollisionAnimation& a, lua_State* s)
{
    // Extra arguments are ignored, and a wrong first argument does nothing rather than raising an
    // error.
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    // Passes on the very frame the script holds, not a copy, unlike the static shapes below, which
    // copy what they are given.
    if (auto* frame = LuaBinding::ToObject<CollisionFrame>(s, 1, {"CollisionFrame"}))
        a.AddCollisionFrame(frame);
    return 0;
}

const LuaBinding::Row<CollisionAnimation> kAnimationEntries[] = {
    {"AddCollisionFrame", AnimationAddCollisionFrame},
    {nullptr, nullptr},
};

int ActorAddCollisionAnimation(CollisionActor& a, lua_State* s)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    // As with frames, the animation object itself is handed over and not duplicated.
    if (auto* animation = LuaBinding::ToObject<CollisionAnimation>(s, 1, {"CollisionAnimation"}))
        a.AddCollisionAnimation(animation);
    return 0;
}

const LuaBinding::Row<CollisionActor> kActorEntries[] = {
    {"AddCollisionAnimation", ActorAddCollisionAnimation},
    {nullptr, nullptr},
};

// ------------------------------------------------------------ dynamic shapes

template <class Shape>
int SetUserId(Shape& shape, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Wraps to 32 bits in CheckInt, so a script may pass an id either as a signed or as an
    // unsigned number.
    shape.userId = CheckInt(s, 1);
    return 0;
}

// Reports the id as an unsigned number: one set as -1 reads back as 4294967295. Passing that to
// SetUserId restores the same bits.
template <class Shape>
int GetUserId(Shape& shape, lua_State* s)
{
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape.userId)));
    return 1;
}

// Variant and Face are given separately and must name the same flip. Otherwise the userdata would
// follow the life of a different shape from the one it points at.
template <std::unique_ptr<Math::LineSegment2D> DynamicCollisionLineSegment::*Variant, FlipVariant Face>
int GetSegmentVariant(DynamicCollisionLineSegment& shape, lua_State* s)
{
    Math::LineSegment2D* member = (shape.*Variant).get();
    // A variant that does not exist yields no value, and nothing is pushed.
    return member != nullptr ? GetLineSegmentProperty(s, member, shape.variantFaces[Face].Get()) : 0;
}

// Writes into the segment the shape already has, so its address stays the same and userdata held
// by scripts show the new values. A variant that does not exist is not created; the write is
// dropped.
template <std::unique_ptr<Math::LineSegment2D> DynamicCollisionLineSegment::*Variant>
int SetSegmentVariant(DynamicCollisionLineSegment& shape, lua_State* s)
{
    Math::LineSegment2D* member = (shape.*Variant).get();
    return member != nullptr ? SetLineSegmentProperty(s, member) : 0;
}

const LuaBinding::Row<DynamicCollisionLineSegment> kDynamicSegmentEntries[] = {
    {"SetUserId", SetUserId<DynamicCollisionLineSegment>},
    {"GetUserId", GetUserId<DynamicCollisionLineSegment>},
    {nullptr, nullptr},
};

// Each row names its member twice, once for reading and once for writing, and the face constant in
// the getter has to match both.
const LuaBinding::PropertyRow<DynamicCollisionLineSegment> kDynamicSegmentProperties[] = {
    {"lineSegmentNoFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentNoFlip, kNoFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentNoFlip>},
    {"lineSegmentHVFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHVFlip, kHVFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHVFlip>},
    {"lineSegmentHFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHFlip, kHFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentHFlip>},
    {"lineSegmentVFlip", GetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentVFlip, kVFlip>,
     SetSegmentVariant<&DynamicCollisionLineSegment::lineSegmentVFlip>},
    {nullptr, nullptr, nullptr},
};

// Works as GetSegmentVariant does: the script gets the live circle, tied to the face of the same
// flip, or nothing when that variant is absent.
template <std::unique_ptr<Math::Circle2D> DynamicCollisionCircle::*Variant, FlipVariant Face>
int GetCircleVariant(DynamicCollisionCircle& shape, lua_State* s)
{
    Math::Circle2D* member = (shape.*Variant).get();
    return member != nullptr ? GetCircleProperty(s, member, shape.variantFaces[Face].Get()) : 0;
}

// Copies into the existing circle and keeps its address; with no circle there, the assignment has
// no effect.
template <std::unique_ptr<Math::Circle2D> DynamicCollisionCircle::*Variant>
int SetCircleVariant(DynamicCollisionCircle& shape, lua_State* s)
{
    Math::Circle2D* member = (shape.*Variant).get();
    return member != nullptr ? SetCircleProperty(s, member) : 0;
}

const LuaBinding::Row<DynamicCollisionCircle> kDynamicCircleEntries[] = {
    {"SetUserId", SetUserId<DynamicCollisionCircle>},
    {"GetUserId", GetUserId<DynamicCollisionCircle>},
    {nullptr, nullptr},
};

// The member and the face constant must agree in each row, as in the segment properties above.
const LuaBinding::PropertyRow<DynamicCollisionCircle> kDynamicCircleProperties[] = {
    {"circleNoFlip", GetCircleVariant<&DynamicCollisionCircle::circleNoFlip, kNoFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleNoFlip>},
    {"circleHVFlip", GetCircleVariant<&DynamicCollisionCircle::circleHVFlip, kHVFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleHVFlip>},
    {"circleHFlip", GetCircleVariant<&DynamicCollisionCircle::circleHFlip, kHFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleHFlip>},
    {"circleVFlip", GetCircleVariant<&DynamicCollisionCircle::circleVFlip, kVFlip>,
     SetCircleVariant<&DynamicCollisionCircle::circleVFlip>},
    {nullptr, nullptr, nullptr},
};

// A missing hot spot reads as (0, 0), so a script cannot tell it from one placed there. The result
// is a fresh table and not the stored point: changing its X has no effect on the shape until it is
// passed to the matching setter.
template <std::unique_ptr<Math::Point2D> DynamicCollisionHotSpot::*Variant>
int GetHotSpotVariant(DynamicCollisionHotSpot& shape, lua_State* s)
{
    const Math::Point2D* point = (shape.*Variant).get();
    PushPoint(s, point != nullptr ? *point : Math::Point2D(0.0f, 0.0f));
    return 1;
}

// Unlike the segment and circle setters, this one creates the point when the variant is missing.
// An argument that is no table is read as (0, 0) and stored as such.
template <std::unique_ptr<Math::Point2D> DynamicCollisionHotSpot::*Variant>
int SetHotSpotVariant(DynamicCollisionHotSpot& shape, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const Math::Point2D point = ReadPoint(s, 1);
    // An existing point is overwritten in place, so pointers to it stay valid; only a missing one
    // is allocated.
    if (shape.*Variant)
        *(shape.*Variant) = point;
    else
        shape.*Variant = std::make_unique<Math::Point2D>(point);
    return 0;
}

// Hot spots are offered as methods and not as properties, since they travel as tables by value and
// have no userdata or face of their own.
const LuaBinding::Row<DynamicCollisionHotSpot> kHotSpotEntries[] = {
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
int StaticSetZCollision(Static& shape, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Only the low eight bits are kept: 255 stays 255, 256 becomes 0 and -1 becomes 255.
    shape.SetZCollision(static_cast<std::uint8_t>(CheckInt(s, 1) & 0xFF));
    return 0;
}

template <class Static>
int StaticGetId(Static& shape, lua_State* s)
{
    // Goes through unsigned as in GetUserId, so an id with the top bit set does not appear
    // negative to the script.
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape.GetId())));
    return 1;
}

template <class Static>
int StaticSetUserId(Static& shape, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // The static shapes keep their id behind accessors, which is why these entries exist beside
    // SetUserId and GetUserId for the dynamic shapes.
    shape.SetUserId(CheckInt(s, 1));
    return 0;
}

template <class Static>
int StaticGetUserId(Static& shape, lua_State* s)
{
    lua_pushnumber(s, static_cast<lua_Number>(static_cast<std::uint32_t>(shape.GetUserId())));
    return 1;
}

template <class Static>
int StaticGetZ(Static& shape, lua_State* s)
{
    lua_pushinteger(s, shape.GetZCollision());
    return 1;
}

// A script-given shape is copied into a shape the static owns, so that the
// script's value and the static never free the same object.
int StaticSetCircle(StaticCollisionCircle& shape, lua_State* s)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    // The copy is allocated only once ToObject has recognised a circle, so a userdata of another
    // kind costs nothing and leaves the present shape in place. The new object then belongs to the
    // static.
    if (const auto* circle = LuaBinding::ToObject<Math::Circle2D>(s, 1, {"Circle2D"}))
        shape.SetCircle(new Math::Circle2D(*circle));
    return 0;
}

int StaticGetCircle(StaticCollisionCircle& shape, lua_State* s)
{
    // A static without a circle returns no value at all.
    if (shape.GetCircle() == nullptr)
        return 0;
    // Pushes the circle itself and not a copy, so calls such as SetRadius on the result change the
    // static's shape.
    PushCircle(s, shape.GetCircle(), shape.circleFace.Get());
    return 1;
}

int StaticSetLineSegment(StaticCollisionLineSegment& shape, lua_State* s)
{
    if (Count(s) < 1 || lua_type(s, 1) != LUA_TUSERDATA)
        return 0;
    // Same ownership as in StaticSetCircle: the static receives a segment of its own and the
    // script keeps its value.
    if (const auto* segment = LuaBinding::ToObject<Math::LineSegment2D>(s, 1, {"LineSegment2D"}))
        shape.SetLineSegment(new Math::LineSegment2D(*segment));
    return 0;
}

int StaticGetLineSegment(StaticCollisionLineSegment& shape, lua_State* s)
{
    if (shape.GetLineSegment() == nullptr)
        return 0;
    // The live segment under the static's face; SetPointA and SetPointB on it move the static's
    // end points.
    PushLineSegment(s, shape.GetLineSegment(), shape.lineSegmentFace.Get());
    return 1;
}

// The spelling of these names is what scripts call, including the underscore in GetZ_Collision
// that its setter lacks.
const LuaBinding::Row<StaticCollisionCircle> kStaticCircleEntries[] = {
    {"SetZCollision", StaticSetZCollision<StaticCollisionCircle>},
    {"SetCircle", StaticSetCircle},
    {"GetCircle", StaticGetCircle},
    {"GetId", StaticGetId<StaticCollisionCircle>},
    {"SetUserId", StaticSetUserId<StaticCollisionCircle>},
    {"GetUserId", StaticGetUserId<StaticCollisionCircle>},
    {"GetZ_Collision", StaticGetZ<StaticCollisionCircle>},
    {nullptr, nullptr},
};

// Reads the same live circle as GetCircle does.
int StaticCircleProperty(StaticCollisionCircle& shape, lua_State* s)
{
    return shape.GetCircle() != nullptr ? GetCircleProperty(s, shape.GetCircle(), shape.circleFace.Get()) : 0;
}

// Assigning the property copies the values into the present circle, whereas the SetCircle entry
// hands over a new object. Userdata a script already holds therefore keep working after an
// assignment. With no circle present the assignment is dropped.
int SetStaticCircleProperty(StaticCollisionCircle& shape, lua_State* s)
{
    return shape.GetCircle() != nullptr ? SetCircleProperty(s, shape.GetCircle()) : 0;
}

const LuaBinding::PropertyRow<StaticCollisionCircle> kStaticCircleProperties[] = {
    {"circle", StaticCircleProperty, SetStaticCircleProperty},
    {nullptr, nullptr, nullptr},
};

const LuaBinding::Row<StaticCollisionLineSegment> kStaticSegmentEntries[] = {
    {"SetZCollision", StaticSetZCollision<StaticCollisionLineSegment>},
    {"SetLineSegment", StaticSetLineSegment},
    {"GetLineSegment", StaticGetLineSegment},
    {"GetId", StaticGetId<StaticCollisionLineSegment>},
    {"SetUserId", StaticSetUserId<StaticCollisionLineSegment>},
    {"GetUserId", StaticGetUserId<StaticCollisionLineSegment>},
    {"GetZ_Collision", StaticGetZ<StaticCollisionLineSegment>},
    {nullptr, nullptr},
};

// The property form of GetLineSegment, with the same face and no value when the static has no
// segment.
int StaticSegmentProperty(StaticCollisionLineSegment& shape, lua_State* s)
{
    return shape.GetLineSegment() != nullptr
               ? GetLineSegmentProperty(s, shape.GetLineSegment(), shape.lineSegmentFace.Get())
               : 0;
}

// Overwrites the segment in place, as SetStaticCircleProperty does for circles, and cannot give a
// static its first segment; that takes SetLineSegment.
int SetStaticSegmentProperty(StaticCollisionLineSegment& shape, lua_State* s)
{
    return shape.GetLineSegment() != nullptr ? SetLineSegmentProperty(s, shape.GetLineSegment()) : 0;
}

const LuaBinding::PropertyRow<StaticCollisionLineSegment> kStaticSegmentProperties[] = {
    {"lineSegment", StaticSegmentProperty, SetStaticSegmentProperty},
    {nullptr, nullptr, nullptr},
};

// ------------------------------------------------------------ segments and circles

int SegmentGetPointA(Math::LineSegment2D& segment, lua_State* s)
{
    // The script gets a table with the coordinates, so editing it leaves the segment alone until
    // SetPointA is called.
    PushPoint(s, segment.pointA);
    return 1;
}

int SegmentSetPointA(Math::LineSegment2D& segment, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // ReadPoint raises no error: a value that is no table moves the end point to (0, 0).
    segment.pointA = ReadPoint(s, 1);
    return 0;
}

int SegmentGetPointB(Math::LineSegment2D& segment, lua_State* s)
{
    PushPoint(s, segment.pointB);
    return 1;
}

int SegmentSetPointB(Math::LineSegment2D& segment, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    segment.pointB = ReadPoint(s, 1);
    return 0;
}

// Accepts either a segment userdata or two point tables. Both forms end in one local segment, so
// the classification below is written once. One argument that is no segment returns nothing.
int SegmentClassifyToLineSegment(Math::LineSegment2D& segment, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    Math::LineSegment2D other;
    if (const auto* given = LuaBinding::ToObject<Math::LineSegment2D>(s, 1, {"LineSegment2D"}))
        other = *given;
    else if (Count(s) >= 2)
        other = Math::LineSegment2D(ReadPoint(s, 1), ReadPoint(s, 2));
    else
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    Math::LineSegment2D overlap;
    // Runs before the first PushPoint, which may call the script's CreatePoint. From there on only
    // local values are used, so it does not matter what that script code does to the segment.
    lua_pushinteger(s, segment.ClassifyToLineSegment(other, point, overlap));
    PushPoint(s, point);
    // Pushed whatever the classification, so a script always receives three values in the same
    // order: the code, the point and the overlap. The overlap is a local, hence the copy.
    PushLineSegmentCopy(s, overlap);
    return 3;
}

// One entry for all yes-or-no tests between two segments, with the test chosen by the member
// pointer. Without a second segment it returns no value rather than false, though a script
// condition treats both alike.
template <bool (Math::LineSegment2D::*Predicate)(const Math::LineSegment2D&) const>
int SegmentPredicate(Math::LineSegment2D& segment, lua_State* s)
{
    const auto* other = LuaBinding::ToObject<Math::LineSegment2D>(s, 1, {"LineSegment2D"});
    if (other == nullptr)
        return 0;
    lua_pushboolean(s, (segment.*Predicate)(*other));
    return 1;
}

int SegmentAngleBetween(Math::LineSegment2D& segment, lua_State* s)
{
    // Takes only a segment userdata; the two-point form of ClassifyToLineSegment is not accepted
    // here.
    const auto* other = LuaBinding::ToObject<Math::LineSegment2D>(s, 1, {"LineSegment2D"});
    if (other == nullptr)
        return 0;
    lua_pushnumber(s, segment.AngleBetween(*other));
    return 1;
}

int SegmentClassifyToCircle(Math::LineSegment2D& segment, lua_State* s)
{
    const auto* circle = LuaBinding::ToObject<Math::Circle2D>(s, 1, {"Circle2D"});
    if (circle == nullptr)
        return 0;
    Math::Point2D points[2];
    // Fills both points through the array, and both are pushed after the code however many the
    // classification set.
    lua_pushinteger(s, segment.ClassifyToCircle(*circle, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

int SegmentTangent(Math::LineSegment2D& segment, lua_State* s)
{
    const auto* circle = LuaBinding::ToObject<Math::Circle2D>(s, 1, {"Circle2D"});
    if (circle == nullptr)
        return 0;
    // Starts at (0, 0) and is returned after the boolean even when the test fails, so a script
    // should look at the boolean first.
    Math::Point2D point(0.0f, 0.0f);
    lua_pushboolean(s, segment.Tangent(*circle, point));
    PushPoint(s, point);
    return 2;
}

int SegmentClassifyToRay(Math::LineSegment2D& segment, lua_State* s)
{
    const auto* ray = LuaBinding::ToObject<Math::Ray2D>(s, 1, {"Ray2D"});
    if (ray == nullptr)
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    Math::LineSegment2D overlap;
    // Same three results as ClassifyToLineSegment, with the overlap again handed out as a copy the
    // script owns.
    lua_pushinteger(s, segment.ClassifyToRay(*ray, point, overlap));
    PushPoint(s, point);
    PushLineSegmentCopy(s, overlap);
    return 3;
}

// Returns two values, one fewer than the ray and segment forms, since there is no overlap segment
// for a line.
int SegmentClassifyToLine(Math::LineSegment2D& segment, lua_State* s)
{
    const auto* line = LuaBinding::ToObject<Math::Line2D>(s, 1, {"Line2D"});
    if (line == nullptr)
        return 0;
    Math::Point2D point(0.0f, 0.0f);
    lua_pushinteger(s, segment.ClassifyToLine(*line, point));
    PushPoint(s, point);
    return 2;
}

// Lua looks entries up by exact text, so "Alligned" has to keep this spelling for existing
// scripts.
const LuaBinding::Row<Math::LineSegment2D> kLineSegmentEntries[] = {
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

int CircleGetCenter(Math::Circle2D& circle, lua_State* s)
{
    PushPoint(s, circle.center);
    return 1;
}

int CircleSetCenter(Math::Circle2D& circle, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Anything but a table puts the centre at (0, 0), as ReadPoint does not raise errors.
    circle.center = ReadPoint(s, 1);
    return 0;
}

int CircleGetRadius(Math::Circle2D& circle, lua_State* s)
{
    lua_pushnumber(s, circle.radius);
    return 1;
}

int CircleSetRadius(Math::Circle2D& circle, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Unlike SetCenter, a wrong type raises a Lua error here, and the old radius stays. The value
    // is stored as given, without a range check.
    circle.radius = static_cast<float>(luaL_checknumber(s, 1));
    return 0;
}

// Takes a circle userdata, or a centre table followed by a radius. The userdata is tried first, so
// further arguments after a circle are ignored. A single argument that is no circle returns
// nothing.
int CircleClassifyToCircle(Math::Circle2D& circle, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    Math::Circle2D other;
    if (const auto* given = LuaBinding::ToObject<Math::Circle2D>(s, 1, {"Circle2D"}))
        other = *given;
    else if (Count(s) >= 2)
        other = Math::Circle2D(ReadPoint(s, 1), static_cast<float>(luaL_checknumber(s, 2)));
    else
        return 0;
    Math::Point2D points[2];
    // Computed before PushPoint may run the script's constructor; afterwards only the local points
    // are needed.
    lua_pushinteger(s, circle.ClassifyToCircle(other, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

int CircleClassifyToLineSegment(Math::Circle2D& circle, lua_State* s)
{
    const auto* segment = LuaBinding::ToObject<Math::LineSegment2D>(s, 1, {"LineSegment2D"});
    if (segment == nullptr)
        return 0;
    // The results have the same layout as those of the segment's ClassifyToCircle: the code, then
    // two points.
    Math::Point2D points[2];
    lua_pushinteger(s, circle.ClassifyToLineSegment(*segment, points));
    PushPoint(s, points[0]);
    PushPoint(s, points[1]);
    return 3;
}

const LuaBinding::Row<Math::Circle2D> kCircleEntries[] = {
    {"GetCenter", CircleGetCenter},
    {"SetCenter", CircleSetCenter},
    {"GetRadius", CircleGetRadius},
    {"SetRadius", CircleSetRadius},
    {"ClassifyToCircle", CircleClassifyToCircle},
    {"ClassifyToLineSegment", CircleClassifyToLineSegment},
    {nullptr, nullptr},
};

} // namespace

// The type name has to be the one ToObject is asked for in this file, or scripts could not pass
// the segment back in.
int PushLineSegment(lua_State* state, Math::LineSegment2D* segment, const LuaBinding::FaceMark& face)
{
    return LuaBinding::PushFace(state, segment, "LineSegment2D", face);
}

int PushCircle(lua_State* state, Math::Circle2D* circle, const LuaBinding::FaceMark& face)
{
    return LuaBinding::PushFace(state, circle, "Circle2D", face);
}

// Returns 1, the number of values pushed, whereas PushPoint returns a stack index. The two must
// not be mixed up when an entry returns the result directly.
int PushRectangleCopy(lua_State* state, const MarrowRect& rectangle)
{
    Math::PushCopyToScript(state, rectangle, "MarrowRect");
    return 1;
}

int PushLineSegmentCopy(lua_State* state, const Math::LineSegment2D& segment)
{
    Math::PushCopyToScript(state, segment, "LineSegment2D");
    return 1;
}

int PushCircleCopy(lua_State* state, const Math::Circle2D& circle)
{
    Math::PushCopyToScript(state, circle, "Circle2D");
    return 1;
}

int GetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member, const LuaBinding::FaceMark& face)
{
    return PushLineSegment(state, member, face);
}

// Expects a member that exists, which the callers here check first. A value of another type is
// ignored without an error and the member keeps its old contents.
int SetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member)
{
    if (const auto* given = LuaBinding::ToObject<Math::LineSegment2D>(state, 3, {"LineSegment2D"}))
        *member = *given;
    return 0;
}

int GetCircleProperty(lua_State* state, Math::Circle2D* member, const LuaBinding::FaceMark& face)
{
    return PushCircle(state, member, face);
}

int SetCircleProperty(lua_State* state, Math::Circle2D* member)
{
    // Copies the values only, so the script's circle and the member stay separate objects
    // afterwards.
    if (const auto* given = LuaBinding::ToObject<Math::Circle2D>(state, 3, {"Circle2D"}))
        *member = *given;
    return 0;
}

// These tables stand outside the unnamed namespace because the header declares them extern; a
// const object without such a declaration would be visible in this file only. The arguments are
// the script name, the methods and the properties, with null where a class has none of that kind.
const LuaBinding::Table<MarrowRect> kMarrowRectBinding{"MarrowRect", nullptr, kMarrowRectProperties};
const LuaBinding::Table<CollisionFrame> kCollisionFrameBinding{"CollisionFrame", kFrameEntries, nullptr};
const LuaBinding::Table<CollisionAnimation> kCollisionAnimationBinding{"CollisionAnimation", kAnimationEntries,
                                                                       nullptr};
const LuaBinding::Table<CollisionActor> kCollisionActorBinding{"CollisionActor", kActorEntries, nullptr};
const LuaBinding::Table<DynamicCollisionLineSegment> kDynamicCollisionLineSegmentBinding{
    "DynamicCollisionLineSegment", kDynamicSegmentEntries, kDynamicSegmentProperties};
const LuaBinding::Table<DynamicCollisionCircle> kDynamicCollisionCircleBinding{"DynamicCollisionCircle",
                                                                          kDynamicCircleEntries,
                                                                          kDynamicCircleProperties};
const LuaBinding::Table<DynamicCollisionHotSpot> kDynamicCollisionHotSpotBinding{"DynamicCollisionHotSpot",
                                                                            kHotSpotEntries, nullptr};
const LuaBinding::Table<StaticCollisionCircle> kStaticCollisionCircleBinding{"StaticCollisionCircle",
                                                                        kStaticCircleEntries,
                                                                        kStaticCircleProperties};
const LuaBinding::Table<StaticCollisionLineSegment> kStaticCollisionLineSegmentBinding{
    "StaticCollisionLineSegment", kStaticSegmentEntries, kStaticSegmentProperties};
const LuaBinding::Table<Math::LineSegment2D> kLineSegment2DBinding{"LineSegment2D", kLineSegmentEntries, nullptr};
const LuaBinding::Table<Math::Circle2D> kCircle2DBinding{"Circle2D", kCircleEntries, nullptr};

// A new binding needs three things: an extern declaration in the header, a definition, and a
// Register call here.
void RegisterCollisionBindings(lua_State* state)
{
    LuaBinding::Register(state, kDynamicObjectBinding);
    LuaBinding::Register(state, kCollisionEngineBinding);
    LuaBinding::Register(state, kCollisionLayerBinding);
    LuaBinding::Register(state, kMarrowRectBinding);
    LuaBinding::Register(state, kCollisionFrameBinding);
    LuaBinding::Register(state, kCollisionAnimationBinding);
    LuaBinding::Register(state, kCollisionActorBinding);
    LuaBinding::Register(state, kDynamicCollisionLineSegmentBinding);
    LuaBinding::Register(state, kDynamicCollisionCircleBinding);
    LuaBinding::Register(state, kDynamicCollisionHotSpotBinding);
    LuaBinding::Register(state, kStaticCollisionCircleBinding);
    LuaBinding::Register(state, kStaticCollisionLineSegmentBinding);
    LuaBinding::Register(state, kTileMapBinding);
    LuaBinding::Register(state, kTileBinding);
    LuaBinding::Register(state, kCellBinding);
    // Segments and circles are registered along with the collision classes. Rays and lines, which
    // some segment entries accept as arguments, are not registered by this function.
    LuaBinding::Register(state, kLineSegment2DBinding);
    LuaBinding::Register(state, kCircle2DBinding);
}

} // namespace Collision2D::Script
