#pragma once

// The fixed geometry of a level: static circles and segments in world
// coordinates, with their collision level, user id and serial id.

#include "Collision_MainCollisionObject.h"
#include "Collision_ShapeFace.h"
#include "Core_ScriptFaces.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"

#include <cstdint>
#include <memory>

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

class CollisionLayer;

// What every piece of fixed level geometry carries beside its shape: its
// collision level, the user id from the level file and a serial id, counted
// per shape class, that the narrow phase encodes into hit records.
class StaticCollisionShape : public MainCollisionObject
{
public:
    StaticCollisionShape(const StaticCollisionShape&) = delete;
    StaticCollisionShape& operator=(const StaticCollisionShape&) = delete;

    // Tells the layer that holds the static, which keeps its own copy of Z.
    void SetZCollision(std::uint8_t value);
    std::uint8_t GetZCollision() const { return z; }
    void SetUserId(std::int32_t value) { userId = value; }
    std::int32_t GetUserId() const { return userId; }
    std::int32_t GetId() const { return id; }

    std::int32_t id = 0;
    std::int32_t userId = 0;
    std::uint8_t z = 0;
    std::uint8_t tested = 0;
    // The layer that holds the static and its slot in the layer's table;
    // the layer keeps what its step reads of the static (see
    // Collision_PackedStatics.h) and is told when that changes.
    CollisionLayer* holder = nullptr;
    std::int32_t holderSlot = 0;

protected:
    explicit StaticCollisionShape(std::int32_t serialId) : id(serialId) {}
    // Copies type, owner, Z, user id and tested flag under a new serial id.
    StaticCollisionShape(const StaticCollisionShape& other, std::int32_t serialId)
        : MainCollisionObject(other), id(serialId), userId(other.userId), z(other.z), tested(other.tested)
    {
    }
    ~StaticCollisionShape() = default;
};

// One circle of the level in world coordinates (serial id + 535 in hit records).
class StaticCollisionCircle : public StaticCollisionShape
{
public:
    StaticCollisionCircle();
    // Takes a new serial id and gives the copy a shape of its own.
    StaticCollisionCircle(const StaticCollisionCircle& other);
    StaticCollisionCircle& operator=(const StaticCollisionCircle&) = delete;
    virtual ~StaticCollisionCircle();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    StaticCollisionCircle* Clone() const;

    // Takes ownership of the shape.
    void SetCircle(Math::Circle2D* shape);
    Math::Circle2D* GetCircle() const { return circle.get(); }

    // 30 bytes: type, centre and radius, class counter, serial id, user id, Z, tested.
    bool Save(Core::File& file) const;
    // On a new static; fails (counter untouched) on a short record.
    bool Load(Core::File& file);

    static void ResetIdCounter();
    static std::int32_t GetIdCounter();
    static void SetIdCounter(std::int32_t value);

    std::unique_ptr<Math::Circle2D> circle;
    // The face of the circle object, which scripts hold by address.
    ShapeFace circleFace;

private:
    LuaBinding::FaceMark faceMark;
};

// One segment of the level in world coordinates (serial id + 3535 in hit records).
class StaticCollisionLineSegment : public StaticCollisionShape
{
public:
    StaticCollisionLineSegment();
    StaticCollisionLineSegment(const StaticCollisionLineSegment& other);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment&) = delete;
    virtual ~StaticCollisionLineSegment();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    StaticCollisionLineSegment* Clone() const;

    void SetLineSegment(Math::LineSegment2D* shape);
    Math::LineSegment2D* GetLineSegment() const { return lineSegment.get(); }

    // 34 bytes: type, A and B, class counter, serial id, user id, Z, tested.
    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    static void ResetIdCounter();
    static std::int32_t GetIdCounter();
    static void SetIdCounter(std::int32_t value);

    std::unique_ptr<Math::LineSegment2D> lineSegment;
    // The face of the segment object, which scripts hold by address.
    ShapeFace lineSegmentFace;

private:
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
