#pragma once

#include "Collision_MainCollisionObject.h"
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

// Fixed level geometry: one circle in world coordinates with its collision
// level, the user id from the level file and a serial id that the narrow
// phase encodes into hit records (serial id + 535).
class StaticCollisionCircle : public MainCollisionObject
{
public:
    StaticCollisionCircle();
    // Copies type, owner, Z, user id and tested flag, takes a new serial id
    // and gives the copy a shape of its own.
    StaticCollisionCircle(const StaticCollisionCircle& other);
    StaticCollisionCircle& operator=(const StaticCollisionCircle&) = delete;
    virtual ~StaticCollisionCircle();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);

    StaticCollisionCircle* Clone() const;

    // Takes ownership of the shape.
    void SetCircle(Math::Circle2D* shape);
    Math::Circle2D* GetCircle() const { return circle.get(); }
    void SetZCollision(std::uint8_t value) { z = value; }
    std::uint8_t GetZCollision() const { return z; }
    void SetUserId(std::int32_t value) { userId = value; }
    std::int32_t GetUserId() const { return userId; }
    std::int32_t GetId() const { return id; }

    // 30 bytes: type, centre and radius, class counter, serial id, user id, Z, tested.
    bool Save(Core::File& file) const;
    // On a new static; fails (counter untouched) on a short record.
    bool Load(Core::File& file);

    static void ResetIdCounter();
    static std::int32_t GetIdCounter();

    std::unique_ptr<Math::Circle2D> circle;
    std::int32_t id = 0;
    std::int32_t userId = 0;
    std::uint8_t z = 0;
    std::uint8_t tested = 0;
    // The layer's step stamp of the last object this static was tested
    // against; replaces clearing every static's flag before each object.
    std::uint32_t testedStamp = 0;
};

class StaticCollisionLineSegment : public MainCollisionObject
{
public:
    StaticCollisionLineSegment();
    StaticCollisionLineSegment(const StaticCollisionLineSegment& other);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment&) = delete;
    virtual ~StaticCollisionLineSegment();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);

    StaticCollisionLineSegment* Clone() const;

    void SetLineSegment(Math::LineSegment2D* shape);
    Math::LineSegment2D* GetLineSegment() const { return lineSegment.get(); }
    void SetZCollision(std::uint8_t value) { z = value; }
    std::uint8_t GetZCollision() const { return z; }
    void SetUserId(std::int32_t value) { userId = value; }
    std::int32_t GetUserId() const { return userId; }
    std::int32_t GetId() const { return id; }

    // 34 bytes: type, A and B, class counter, serial id, user id, Z, tested.
    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    static void ResetIdCounter();
    static std::int32_t GetIdCounter();

    std::unique_ptr<Math::LineSegment2D> lineSegment;
    std::int32_t id = 0;
    std::int32_t userId = 0;
    std::uint8_t z = 0;
    std::uint8_t tested = 0;
    std::uint32_t testedStamp = 0;
};

} // namespace Collision2D
