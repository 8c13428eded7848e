#pragma once

// Shared pieces of the narrow phase: small vector helpers, the contact a test
// offers, and the two ways an offered contact reaches a hit record: the
// fraction rules of the pair tests (one pending entry per object, committed
// on equal fractions) and the merge rule of the static tests (one entry that
// gathers up to four points).

#include "Collision_CollisionResults.h"
#include "Collision_PlacedShapes.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstddef>
#include <cstdint>

namespace Collision2D
{

class DynamicObject;
class StaticCollisionShape;

namespace Narrow
{

// Two crossing distances within this of each other make one two-point contact.
constexpr float kNearTolerance = 0.0005f;
// A distance that was not found.
constexpr float kNotFound = 2000000.0f;
// Fraction outputs start here: no hit yet in the sub-step.
constexpr float kNoFraction = 2.0f;

inline float CrossOf(const Math::Vector2D& a, const Math::Vector2D& b) { return a.x * b.y - a.y * b.x; }

// The engine's normalisation: a vector shorter than 0.0005 stays as it is.
inline Math::Vector2D NormalizedCopy(Math::Vector2D v)
{
    v.Normalize();
    return v;
}

inline Math::Vector2D LeftNormalOf(const Math::Vector2D& d) { return {-d.y, d.x}; }
inline Math::Vector2D RightNormalOf(const Math::Vector2D& d) { return {d.y, -d.x}; }

// Normalize(B - A) of a segment and its left normal, the side a segment faces.
inline Math::Vector2D DirectionOf(const Math::LineSegment2D& s) { return NormalizedCopy(s.pointB - s.pointA); }
inline Math::Vector2D FrontNormalOf(const Math::LineSegment2D& s) { return LeftNormalOf(DirectionOf(s)); }

// first lies within the tolerance of second.
inline bool IsNear(float first, float second)
{
    return second - kNearTolerance <= first && first <= second + kNearTolerance;
}

// The part of a path travelled before a contact. A point that does not move
// and already touches (distance 0 on a path of length 0) touches at the
// start: fraction 0, never the 0/0 that no comparison accepts.
inline float PathFraction(float distance, float length) { return length > 0.0f ? distance / length : 0.0f; }

inline float NotNegative(float value) { return value < 0.0f ? 0.0f : value; }

// The start and the end of a sub-step (numbered from 1) as times of the frame step.
struct SubStepSpan
{
    float t0;
    float t1;
};

inline SubStepSpan SpanOfSubStep(float stepFraction, float subStep)
{
    return {stepFraction * (subStep - 1.0f), stepFraction * subStep};
}

// Records that a facing test passed, where the caller asked to know.
inline void MarkExamined(bool* examined)
{
    if (examined)
        *examined = true;
}

// What the shape that writes an entry is, and so which own-shape user id
// array names it.
enum class ShapeKind
{
    LineSegment,
    Circle,
};

// A contact as a test finds it: one or two points sharing one normal.
struct Contact
{
    std::int32_t count = 1;
    Math::Point2D points[2];
    Math::Vector2D normal;
    float penetration = 0.0f;
};

// Where the tests hand their contacts. Each answers whether the contact was
// written; only a written contact is a hit.
class ContactSink
{
public:
    // A contact at fraction f of the sub-step.
    virtual bool Crossing(float fraction, const Contact& contact) = 0;
    // A contact already touching at the start of the sub-step (fraction 0);
    // the caller has checked it against its best distance.
    virtual bool Resting(const Contact& contact) = 0;
    // A contact that is always kept at fraction 1 (or the fraction held).
    virtual bool Immediate(const Contact& contact) = 0;

protected:
    ~ContactSink() = default;
};

// A contact already touching at the start is kept only when shallower than
// the best depth so far, which it then becomes. True when it was written.
inline bool OfferShallowerResting(float depth, float& best, ContactSink& sink, const Contact& contact)
{
    if (!(depth < best))
        return false;
    best = depth;
    return sink.Resting(contact);
}

// The points of a contact between shapes that do not move, from the
// classification of one against the other; false when they do not touch.
// Against a circle: one point for a tangent or a single crossing, two for two
// crossings.
bool ContactFromCircleCode(int code, const Math::Point2D points[2], Contact& contact);
// Two segments: their crossing point, or both ends of the overlap of
// coincident ones.
bool ContactOfSegments(const Math::LineSegment2D& own, const Math::LineSegment2D& target, Contact& contact);
// Two circles that cross or touch; circles inside one another, or identical,
// give nothing.
bool ContactOfCircles(const Math::Circle2D& own, const Math::Circle2D& target, Contact& contact);

// The pending entry of one object in a pair test: the entry at the current
// count of the object's current DGEO_C record, for hits on the partner's
// segments or circles, under the fraction output the tests of a sub-step
// share. It remembers whether this call wrote the entry, so that only entries
// written here are ever committed.
class PendingEntry
{
public:
    PendingEntry(DynamicObject& object, ShapeKind partnerShape, float* fraction);

    SHAPE_C& Entry();
    float* Fraction() const { return fraction; }

    // The crossing and resting rules: true when the caller is to write the
    // entry (an earlier fraction empties the record, an equal one commits
    // the entry written before).
    bool Offer(float f);
    // The immediate rule: the entry is always written, at fraction 1 when
    // nothing earlier is held, else beside what is held.
    void OfferImmediate();
    void MarkWritten() { written = true; }
    // Counts the entry when this call wrote it.
    void Commit();

private:
    void CommitWritten();

    DGEO_C* record;
    ShapeKind partnerShape;
    float* fraction;
    bool written = false;
};

// Writes a contact into a pair test's entry: one or two points with the same
// normal, the penetration (never negative) and the two shapes' user ids.
void WritePairEntry(SHAPE_C& entry, const Contact& contact, std::uint32_t partnerUserId, ShapeKind ownShape,
                    std::int32_t ownUserId);

// The partner's view of an entry: the same points and penetration, the
// normals turned round and the two user ids exchanged.
void MirrorEntry(const SHAPE_C& source, ShapeKind sourceOwnShape, SHAPE_C& target, ShapeKind targetOwnShape);

// The contact sink of one object in a pair test.
class PairSink final : public ContactSink
{
public:
    PairSink(PendingEntry& entry, ShapeKind ownShape) : entry(entry), ownShape(ownShape) {}

    void SetShapes(std::uint32_t partnerUserId, std::int32_t ownUserId)
    {
        partner = partnerUserId;
        own = ownUserId;
    }

    bool Crossing(float fraction, const Contact& contact) override;
    bool Resting(const Contact& contact) override { return Crossing(0.0f, contact); }
    bool Immediate(const Contact& contact) override;

private:
    void Write(const Contact& contact);

    PendingEntry& entry;
    ShapeKind ownShape;
    std::uint32_t partner = 0;
    std::int32_t own = 0;
};

// The merge rule of the static tests on one pending LNS_C or CIR_C entry.
class MergedEntry
{
public:
    explicit MergedEntry(SHAPE_C& entry) : entry(entry) {}
    // An entry not yet counted as touched (CollisionResults::UpcomingCircle):
    // the first write counts it, raising touched to cover index.
    MergedEntry(SHAPE_C& entry, std::int32_t& touched, std::int32_t index)
        : entry(entry), touched(&touched), index(index)
    {
    }

    float Fraction() const { return fraction; }
    // A contact of fraction f: dropped when later than what is held, else
    // added (replacing everything held when earlier). True when written.
    bool Merge(float f, const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId);
    // Always added: at fraction 1 when nothing earlier is held.
    void MergeImmediate(const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId);
    // The append rule of the tests without sub-steps: added, penetration 0.
    void Append(const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId);

private:
    void Write(std::int32_t points, const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId);
    void Touch()
    {
        if (touched != nullptr && *touched < index + 1)
            *touched = index + 1;
    }

    SHAPE_C& entry;
    std::int32_t* touched = nullptr;
    std::int32_t index = 0;
    float fraction = kNoFraction;
};

// The contact sink of one of the object's shapes in a static test.
class StaticSink final : public ContactSink
{
public:
    explicit StaticSink(MergedEntry& entry) : entry(entry) {}

    void SetShape(ShapeKind kind, std::int32_t userId)
    {
        ownShape = kind;
        own = userId;
    }

    bool Crossing(float fraction, const Contact& contact) override
    {
        return entry.Merge(fraction, contact, ownShape, own);
    }
    bool Resting(const Contact& contact) override { return entry.Merge(0.0f, contact, ownShape, own); }
    bool Immediate(const Contact& contact) override
    {
        entry.MergeImmediate(contact, ownShape, own);
        return true;
    }

private:
    MergedEntry& entry;
    ShapeKind ownShape = ShapeKind::LineSegment;
    std::int32_t own = 0;
};

// One object's side of a swept pair test: its pending entry and the sink
// that writes it, its best resting depth (from its collision thickness),
// whether a facing test of its half passed and whether it has a hit.
struct PairSide
{
    PairSide(DynamicObject& object, ShapeKind partnerShape, ShapeKind ownShape, float* fraction);
    PairSide(const PairSide&) = delete;
    PairSide& operator=(const PairSide&) = delete;

    // Counts what one run of the side's half wrote.
    void Record(bool written) { hit = written || hit; }

    PendingEntry entry;
    PairSink sink;
    ShapeKind ownShape;
    float best;
    bool examined = false;
    bool hit = false;
};

// The end of a pair test between two moving objects: a side that took part
// in no facing test takes the other's contact as its own (at fraction 1
// unless it holds an earlier one), a side without a hit gets the mirror of
// the other's entry, and each side's entry is committed once. The flags of
// the sides with a hit are then set.
void FinishPair(PairSide& a, PairSide& b, std::uint8_t* hitA, std::uint8_t* hitB);

// The end of a sweep against an idle partner: after a hit the partner gets
// the mirror of the mover's entry, then both are committed. True after a hit.
bool FinishIdleSweep(PairSide& mover, DynamicObject& partner, ShapeKind partnerOwnShape);

// A contact of two idle objects: A's entry for a hit on B's shape, the
// mirror of it in B's entry, both committed (A's first).
void RecordIdleContact(DynamicObject& a, ShapeKind hitOnB, ShapeKind ownShapeA, std::int32_t ownUserIdA,
                       DynamicObject& b, std::int32_t userIdB, const Contact& contact);

// Names a static shape of the level in an entry that hit it: the collision
// id of its serial id above idBase on the layer, its user id and its owner.
void WriteStaticIdentity(SHAPE_C& entry, const StaticCollisionShape& shape, std::uint32_t idBase, std::uint8_t layer);

// The number of segments (circles) of the current frame that every list of
// the object holds; 0 without a frame.
std::size_t SegmentCount(const DynamicObject& object);
std::size_t CircleCount(const DynamicObject& object);

PlacedSegment PlaceSegment(DynamicObject& object, std::size_t k, float subStep, float t0, float t1);
PlacedCircle PlaceCircle(DynamicObject& object, std::size_t k, float subStep, float t0, float t1);
std::int32_t SegmentUserId(const DynamicObject& object, std::size_t k);
std::int32_t CircleUserId(const DynamicObject& object, std::size_t k);

} // namespace Narrow
} // namespace Collision2D
