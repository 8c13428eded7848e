#pragma once

// The shapes of a collision frame, each in its four flip variants: segments,
// circles and hot spots, and the variant a pair of mirroring flags selects.

#include "Collision_ShapeFace.h"
#include "Core_Base.h"
#include "Core_ScriptFaces.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <memory>

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

// The four flip variants of a shape, in the order of every list and stream.
enum FlipVariant
{
    kNoFlip = 0,
    kHVFlip = 1,
    kHFlip = 2,
    kVFlip = 3,
};

// The variant a dynamic object uses for its two mirroring flags.
FlipVariant SelectFlipVariant(std::uint8_t horizontalFlip, std::uint8_t verticalFlip);

// A segment of a collision frame in its four flip variants; the variants are
// objects of their own so that scripts can hold on to them.
class DynamicCollisionLineSegment : public Core::Base
{
public:
    DynamicCollisionLineSegment() = default;
    DynamicCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::int32_t userId, bool makeFlips);
    DynamicCollisionLineSegment(const DynamicCollisionLineSegment&) = delete;
    DynamicCollisionLineSegment& operator=(const DynamicCollisionLineSegment&) = delete;
    virtual ~DynamicCollisionLineSegment() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    const Math::LineSegment2D& Variant(FlipVariant variant) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    std::unique_ptr<Math::LineSegment2D> lineSegmentNoFlip;
    std::unique_ptr<Math::LineSegment2D> lineSegmentHVFlip;
    std::unique_ptr<Math::LineSegment2D> lineSegmentHFlip;
    std::unique_ptr<Math::LineSegment2D> lineSegmentVFlip;
    std::int32_t userId = 0;
    // The faces of the four variant objects, which scripts hold by address.
    ShapeFace variantFaces[4];

private:
    LuaBinding::FaceMark faceMark;
};

class DynamicCollisionCircle : public Core::Base
{
public:
    DynamicCollisionCircle() = default;
    DynamicCollisionCircle(const Math::Point2D& centre, float radius, std::int32_t userId, bool makeFlips);
    DynamicCollisionCircle(const DynamicCollisionCircle&) = delete;
    DynamicCollisionCircle& operator=(const DynamicCollisionCircle&) = delete;
    virtual ~DynamicCollisionCircle() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    const Math::Circle2D& Variant(FlipVariant variant) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    std::unique_ptr<Math::Circle2D> circleNoFlip;
    std::unique_ptr<Math::Circle2D> circleHVFlip;
    std::unique_ptr<Math::Circle2D> circleHFlip;
    std::unique_ptr<Math::Circle2D> circleVFlip;
    std::int32_t userId = 0;
    // The faces of the four variant objects, which scripts hold by address.
    ShapeFace variantFaces[4];

private:
    LuaBinding::FaceMark faceMark;
};

// A single point of a frame, used by the tile-map tests.
class DynamicCollisionHotSpot : public Core::Base
{
public:
    DynamicCollisionHotSpot() = default;
    DynamicCollisionHotSpot(const Math::Point2D& point, bool makeFlips);
    DynamicCollisionHotSpot(const DynamicCollisionHotSpot&) = delete;
    DynamicCollisionHotSpot& operator=(const DynamicCollisionHotSpot&) = delete;
    virtual ~DynamicCollisionHotSpot() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    const Math::Point2D& Variant(FlipVariant variant) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    std::unique_ptr<Math::Point2D> hotSpotNoFlip;
    std::unique_ptr<Math::Point2D> hotSpotHVFlip;
    std::unique_ptr<Math::Point2D> hotSpotHFlip;
    std::unique_ptr<Math::Point2D> hotSpotVFlip;

private:
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
