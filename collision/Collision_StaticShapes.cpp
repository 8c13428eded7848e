/*
 * Implements the level's static circles and segments: construction with serial ids, copying,
 * replacing the shape, and saving and loading records. Circles and segments draw ids from separate
 * process-wide counters, and each record also stores its class counter. A static owns its shape;
 * replacing it renews the face through which scripts reach it. When a layer holds the static,
 * changes to Z or shape made through the setters or a load are reported to that layer, because it
 * keeps its own copy of what it reads. Writing the public fields directly bypasses this.
 */
#include "Collision_StaticShapes.h"

#include "Collision_CollisionLayer.h"
#include "Collision_Stream.h"
#include "Core_ProcessValue.h"

namespace Collision2D
{

namespace
{
// The next serial ids; each record sets its kind's.
Core::ProcessValue<std::int32_t> circleIdCounter("Collision2D::StaticCollisionCircle id counter", 1);
// Counted apart from circles, so a circle and a segment can carry the same serial id; only the
// class tells them apart.
Core::ProcessValue<std::int32_t> lineSegmentIdCounter("Collision2D::StaticCollisionLineSegment id counter", 1);

// Each write comes before "&& ok", so the remaining fields are still written after a failure and
// the result reports whether all of them succeeded. LoadTail must read the same order.
bool SaveTail(Core::File& file, const StaticCollisionShape& s, std::int32_t counter)
{
    bool ok = WriteValue(file, counter);
    ok = WriteValue(file, s.id) && ok;
    ok = WriteValue(file, s.userId) && ok;
    ok = WriteValue(file, s.z) && ok;
    return WriteValue(file, s.tested) && ok;
}

// Reads counter, serial id, user id, Z and tested; the counter is taken over
// only when the whole record was read.
bool LoadTail(Core::File& file, StaticCollisionShape& s, std::int32_t& counter)
{
    // The counter goes through a local, but the other fields are read straight into the static, so
    // a short record can leave some of them changed.
    std::int32_t storedCounter = 0;
    if (!ReadValue(file, storedCounter) || !ReadValue(file, s.id) || !ReadValue(file, s.userId) ||
        !ReadValue(file, s.z) || !ReadValue(file, s.tested))
        return false;
    // A plain assignment: a stored counter lower than the current one moves the counter back.
    counter = storedCounter;
    return true;
}
} // namespace

// Z is stored before the layer is told, so the layer finds the new value in the static it is
// handed.
void StaticCollisionShape::SetZCollision(std::uint8_t value)
{
    z = value;
    if (holder != nullptr)
        holder->StaticChanged(*this);
}

// ------------------------------------------------------------- circle

StaticCollisionCircle::StaticCollisionCircle() : StaticCollisionShape(TakeSerialId(circleIdCounter.Variable()))
{
    // Needed only here: the copy constructor receives the type with the base copy.
    type = kTypeStaticCircle;
}

// The shape is duplicated, and a missing shape stays missing. The holder is not copied, so the new
// static belongs to no layer until one takes it.
StaticCollisionCircle::StaticCollisionCircle(const StaticCollisionCircle& other)
    : StaticCollisionShape(other, TakeSerialId(circleIdCounter.Variable()))
{
    if (other.circle)
        circle = std::make_unique<Math::Circle2D>(*other.circle);
}

StaticCollisionCircle::~StaticCollisionCircle() = default;

// The caller owns the returned object, which has a fresh serial id.
StaticCollisionCircle* StaticCollisionCircle::Clone() const
{
    return new StaticCollisionCircle(*this);
}

// Null is accepted and leaves the static without a shape. The face is renewed because scripts hold
// the circle by address and that object is about to be replaced.
void StaticCollisionCircle::SetCircle(Math::Circle2D* shape)
{
    // The static's own shape handed back changes nothing (reset would free it).
    if (shape == circle.get())
        return;
    circleFace.Renew();
    circle.reset(shape);
    if (holder != nullptr)
        holder->StaticChanged(*this);
}

// A static without a shape writes a default circle, which keeps the record length fixed; loading
// it therefore yields a static that has a shape.
bool StaticCollisionCircle::Save(Core::File& file) const
{
    bool ok = MainCollisionObject::Save(file);
    const Math::Circle2D shape = circle ? *circle : Math::Circle2D();
    ok = WriteVector(file, shape.center) && ok;
    ok = WriteValue(file, shape.radius) && ok;
    return SaveTail(file, *this, circleIdCounter) && ok;
}

// The new circle is read in full before it replaces the old one, so a failure up to that point
// keeps the old shape.
bool StaticCollisionCircle::Load(Core::File& file)
{
    if (!MainCollisionObject::Load(file))
        return false;
    auto shape = std::make_unique<Math::Circle2D>();
    if (!ReadVector(file, shape->center) || !ReadValue(file, shape->radius))
        return false;
    circle = std::move(shape);
    circleFace.Renew();
    const bool ok = LoadTail(file, *this, circleIdCounter.Variable());
    // The layer is told even if the tail was short, because the shape has been replaced by then.
    if (holder != nullptr)
        holder->StaticChanged(*this);
    return ok;
}

// Affects only ids taken afterwards; existing statics keep theirs.
void StaticCollisionCircle::ResetIdCounter()
{
    circleIdCounter = 1;
}

std::int32_t StaticCollisionCircle::GetIdCounter()
{
    return circleIdCounter;
}

void StaticCollisionCircle::SetIdCounter(std::int32_t value)
{
    circleIdCounter = value;
}

// ------------------------------------------------------------- segment

StaticCollisionLineSegment::StaticCollisionLineSegment() : StaticCollisionShape(TakeSerialId(lineSegmentIdCounter.Variable()))
{
    type = kTypeStaticLineSegment;
}

// As with circles: new id, own copy of the shape, no holder.
StaticCollisionLineSegment::StaticCollisionLineSegment(const StaticCollisionLineSegment& other)
    : StaticCollisionShape(other, TakeSerialId(lineSegmentIdCounter.Variable()))
{
    if (other.lineSegment)
        lineSegment = std::make_unique<Math::LineSegment2D>(*other.lineSegment);
}

StaticCollisionLineSegment::~StaticCollisionLineSegment() = default;

StaticCollisionLineSegment* StaticCollisionLineSegment::Clone() const
{
    return new StaticCollisionLineSegment(*this);
}

// Takes ownership as SetCircle does; null removes the shape.
void StaticCollisionLineSegment::SetLineSegment(Math::LineSegment2D* shape)
{
    // The static's own shape handed back changes nothing (reset would free it).
    if (shape == lineSegment.get())
        return;
    lineSegmentFace.Renew();
    lineSegment.reset(shape);
    if (holder != nullptr)
        holder->StaticChanged(*this);
}

bool StaticCollisionLineSegment::Save(Core::File& file) const
{
    bool ok = MainCollisionObject::Save(file);
    const Math::LineSegment2D shape = lineSegment ? *lineSegment : Math::LineSegment2D();
    ok = WriteVector(file, shape.pointA) && ok;
    ok = WriteVector(file, shape.pointB) && ok;
    return SaveTail(file, *this, lineSegmentIdCounter) && ok;
}

// Follows the circle's order: type, shape, then tail, with the shape replaced only after both end
// points were read.
bool StaticCollisionLineSegment::Load(Core::File& file)
{
    if (!MainCollisionObject::Load(file))
        return false;
    auto shape = std::make_unique<Math::LineSegment2D>();
    if (!ReadVector(file, shape->pointA) || !ReadVector(file, shape->pointB))
        return false;
    lineSegment = std::move(shape);
    lineSegmentFace.Renew();
    const bool ok = LoadTail(file, *this, lineSegmentIdCounter.Variable());
    if (holder != nullptr)
        holder->StaticChanged(*this);
    return ok;
}

void StaticCollisionLineSegment::ResetIdCounter()
{
    lineSegmentIdCounter = 1;
}

std::int32_t StaticCollisionLineSegment::GetIdCounter()
{
    return lineSegmentIdCounter;
}

void StaticCollisionLineSegment::SetIdCounter(std::int32_t value)
{
    lineSegmentIdCounter = value;
}

} // namespace Collision2D
