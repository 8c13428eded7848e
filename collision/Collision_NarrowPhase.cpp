/*
 * Turns the contacts of moving shapes into entries of the collision records of the objects
 * involved. The placing functions give a shape's positions for a sub-step, and the contact
 * functions turn the maths library's result codes into points. A PairSink offers each contact to a
 * PendingEntry, which keeps the contacts of the earliest fraction and leaves the newest one
 * uncounted until it is committed. FinishPair and the idle functions then mirror a contact to the
 * other object and commit both sides; mirroring has to come before the source's commit.
 * MergedEntry instead gathers the points of several contacts in a single entry.
 */
#include "Collision_NarrowPhase.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Math_ResultCodes.h"

#include <algorithm>

namespace Collision2D::Narrow
{

// Takes the object's next geometry record at once, so constructing one already affects the
// object's results. The fraction is held by pointer and must outlive this entry.
PendingEntry::PendingEntry(DynamicObject& object, ShapeKind partnerShape, float* fraction)
    : record(&object.GetCollisionResults().NextDynamicGeometry()), partnerShape(partnerShape), fraction(fraction)
{
}

// The slot just past the counted entries of the partner's kind. Resetting the counts or committing
// changes which slot this is, so fetch it again afterwards.
SHAPE_C& PendingEntry::Entry()
{
    if (partnerShape == ShapeKind::LineSegment)
        return record->lineSegments[record->currentLineSegmentsNumber];
    return record->circles[record->currentCirclesNumber];
}

bool PendingEntry::Offer(float f)
{
    if (*fraction > f)
    {
        // An earlier contact: whatever the record gathered at a later time
        // of this sub-step no longer counts.
        *fraction = f;
        // Both counts go back to zero, and clearing the flag keeps the discarded contact from
        // being committed later.
        record->currentLineSegmentsNumber = 0;
        record->currentCirclesNumber = 0;
        written = false;
        return true;
    }
    if (*fraction == f)
    {
        // A tie keeps both contacts: the one already written is counted first, so that the new one
        // gets the next slot instead of overwriting it.
        CommitWritten();
        return true;
    }
    return false;
}

// A contact that needs no crossing time counts as fraction 1. If a hit at 1 or earlier is already
// held, the fraction stays and this contact is added beside it.
void PendingEntry::OfferImmediate()
{
    if (*fraction > 1.0f)
    {
        *fraction = 1.0f;
        record->currentLineSegmentsNumber = 0;
        record->currentCirclesNumber = 0;
        written = false;
        return;
    }
    CommitWritten();
}

void PendingEntry::Commit() { CommitWritten(); }

void PendingEntry::CommitWritten()
{
    // The flag makes a repeated commit harmless and keeps an empty slot from being counted.
    if (!written)
        return;
    if (partnerShape == ShapeKind::LineSegment)
        record->AddLineSegment();
    else
        record->AddCircle();
    written = false;
}

namespace
{

void WriteOwnUserId(SHAPE_C& entry, std::int32_t index, ShapeKind ownShape, std::int32_t ownUserId)
{
    // The other kind's slot is marked too, so that a point is never credited
    // to a shape that did not make it.
    if (ownShape == ShapeKind::LineSegment)
    {
        entry.myLineSegmentUserId[index] = ownUserId;
        entry.myCircleUserId[index] = kNoShapeUserId;
    }
    else
    {
        entry.myCircleUserId[index] = ownUserId;
        entry.myLineSegmentUserId[index] = kNoShapeUserId;
    }
}

std::int32_t OwnUserId(const SHAPE_C& entry, ShapeKind ownShape)
{
    // Slot 0 is enough, because entries made by WritePairEntry or MirrorEntry store their own id
    // there alone.
    return ownShape == ShapeKind::LineSegment ? entry.myLineSegmentUserId[0] : entry.myCircleUserId[0];
}

} // namespace

void WritePairEntry(SHAPE_C& entry, const Contact& contact, std::uint32_t partnerUserId, ShapeKind ownShape,
                    std::int32_t ownUserId)
{
    // Point slots from the count upwards keep their old contents, so readers must go by the number
    // of points. The entry's id and owner are not set here.
    entry.numberOfIntersectedPoints = contact.count;
    for (std::int32_t k = 0; k < contact.count; ++k)
    {
        entry.contactPoint[k] = contact.points[k];
        entry.normal[k] = contact.normal;
    }
    entry.penetrationDistance = NotNegative(contact.penetration);
    entry.userId = partnerUserId;
    WriteOwnUserId(entry, 0, ownShape, ownUserId);
}

// Describes the same contact from the other object's side: same points, opposite normals, ids
// exchanged. A source with own id 3 and partner id 7 gives a target with own id 7 and partner id
// 3.
void MirrorEntry(const SHAPE_C& source, ShapeKind sourceOwnShape, SHAPE_C& target, ShapeKind targetOwnShape)
{
    target.numberOfIntersectedPoints = source.numberOfIntersectedPoints;
    for (std::int32_t k = 0; k < 4; ++k)
    {
        target.contactPoint[k] = source.contactPoint[k];
        target.normal[k] = -source.normal[k];
    }
    target.penetrationDistance = source.penetrationDistance;
    const std::int32_t sourceOwn = OwnUserId(source, sourceOwnShape);
    WriteOwnUserId(target, 0, targetOwnShape, static_cast<std::int32_t>(source.userId));
    target.userId = static_cast<std::uint32_t>(sourceOwn);
}

bool PairSink::Crossing(float fraction, const Contact& contact)
{
    // The offer comes before the write because it can reset or advance the counts that select the
    // slot.
    if (!entry.Offer(fraction))
        return false;
    Write(contact);
    return true;
}

bool PairSink::Immediate(const Contact& contact)
{
    entry.OfferImmediate();
    Write(contact);
    return true;
}

void PairSink::Write(const Contact& contact)
{
    WritePairEntry(entry.Entry(), contact, partner, ownShape, own);
    entry.MarkWritten();
}

// Later contacts are refused, an earlier one restarts the point list, and an equal one adds its
// points. The penetration is that of the contact accepted last.
bool MergedEntry::Merge(float f, const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
    if (f > fraction)
        return false;
    Touch();
    if (f < fraction)
    {
        fraction = f;
        entry.numberOfIntersectedPoints = 0;
    }
    Write(contact.count, contact, ownShape, ownUserId);
    entry.penetrationDistance = NotNegative(contact.penetration);
    return true;
}

void MergedEntry::MergeImmediate(const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
    Touch();
    if (fraction > 1.0f)
    {
        fraction = 1.0f;
        entry.numberOfIntersectedPoints = 0;
    }
    // One point is taken whatever the contact's count, so points[0] must be set.
    Write(1, contact, ownShape, ownUserId);
    entry.penetrationDistance = NotNegative(contact.penetration);
}

// Adds points without comparing or changing the fraction, and resets the penetration to zero.
void MergedEntry::Append(const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
    Touch();
    Write(contact.count, contact, ownShape, ownUserId);
    entry.penetrationDistance = 0.0f;
}

void MergedEntry::Write(std::int32_t points, const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
    // When the entry is full the newest points take the last slots.
    const std::int32_t count = std::min(entry.numberOfIntersectedPoints + points, 4);
    entry.numberOfIntersectedPoints = count;
    for (std::int32_t k = 0; k < points; ++k)
    {
        // With 3 points held and 2 added, count is 4 and the new points take slots 2 and 3,
        // replacing the old slot 2. More than 4 points at once would make the slot negative.
        const std::int32_t slot = count - points + k;
        entry.contactPoint[slot] = contact.points[k];
        entry.normal[slot] = contact.normal;
        WriteOwnUserId(entry, slot, ownShape, ownUserId);
    }
}


PairSide::PairSide(DynamicObject& object, ShapeKind partnerShape, ShapeKind ownShape, float* fraction)
    : entry(object, partnerShape, fraction), sink(entry, ownShape), ownShape(ownShape),
      best(object.collisionThickness)
{
}

namespace
{

// Writes the mirror of the source side's entry as the target side's entry.
void MirrorInto(PairSide& target, PairSide& source)
{
    MirrorEntry(source.entry.Entry(), source.ownShape, target.entry.Entry(), target.ownShape);
    target.entry.MarkWritten();
}

// A side that took part in no facing test takes the other's contact as its
// own. The fraction is only ever lowered: it is the earliest hit of the
// sub-step, and the other tests of the sub-step may already hold one.
void AdoptUnexamined(PairSide& target, PairSide& source)
{
    *target.entry.Fraction() = std::min(*target.entry.Fraction(), 1.0f);
    // From here FinishPair treats the target as a side with a hit of its own, committing its entry
    // and raising its flag.
    target.hit = true;
    MirrorInto(target, source);
}

} // namespace

// Settles both records after the tests of a pair. A side that was not examined adopts the other's
// hit, flag included. A side that was examined without a hit still gets a mirrored entry, but its
// flag is not raised.
void FinishPair(PairSide& a, PairSide& b, std::uint8_t* hitA, std::uint8_t* hitB)
{
    if (a.hit && !b.examined && !b.hit)
        AdoptUnexamined(b, a);
    if (b.hit)
    {
        if (!a.examined && !a.hit)
            AdoptUnexamined(a, b);
        if (!a.hit)
        {
            // The mirror reads the other side's pending slot, so it must run before that side is
            // committed below.
            MirrorInto(a, b);
            a.entry.Commit();
        }
        b.entry.Commit();
    }
    if (a.hit)
    {
        if (!b.hit)
        {
            MirrorInto(b, a);
            b.entry.Commit();
        }
        a.entry.Commit();
    }
    // The flags are raised here but not cleared, so one flag can gather the hits of several pairs.
    if (a.hit)
        *hitA = 1;
    if (b.hit)
        *hitB = 1;
}

bool FinishIdleSweep(PairSide& mover, DynamicObject& partner, ShapeKind partnerOwnShape)
{
    // Leaving before the partner's entry is constructed keeps a miss from taking a geometry record
    // there.
    if (!mover.hit)
        return false;
    // The partner's entry names the mover's shape kind as what was hit.
    const ShapeKind hitOnMover = mover.ownShape;
    // Nothing is offered to the partner's entry, so this fraction merely satisfies the
    // constructor.
    float unused = kNoFraction;
    PendingEntry partnerEntry(partner, hitOnMover, &unused);
    MirrorEntry(mover.entry.Entry(), mover.ownShape, partnerEntry.Entry(), partnerOwnShape);
    partnerEntry.MarkWritten();
    partnerEntry.Commit();
    mover.entry.Commit();
    return true;
}

void RecordIdleContact(DynamicObject& a, ShapeKind hitOnB, ShapeKind ownShapeA, std::int32_t ownUserIdA,
                       DynamicObject& b, std::int32_t userIdB, const Contact& contact)
{
    float unused = kNoFraction;
    // Each entry is filed under the shape kind hit on the other object, hence the crossed kinds:
    // a's entry under b's shape, b's under a's.
    PendingEntry entryA(a, hitOnB, &unused);
    PendingEntry entryB(b, ownShapeA, &unused);
    WritePairEntry(entryA.Entry(), contact, static_cast<std::uint32_t>(userIdB), ownShapeA, ownUserIdA);
    MirrorEntry(entryA.Entry(), ownShapeA, entryB.Entry(), hitOnB);
    entryA.MarkWritten();
    entryB.MarkWritten();
    entryA.Commit();
    entryB.Commit();
}

void WriteStaticIdentity(SHAPE_C& entry, const StaticCollisionShape& shape, std::uint32_t idBase, std::uint8_t layer)
{
    // The base is added to the shape's id before layer and z are encoded with it, so the stored id
    // is not the bare shape id.
    entry.id = static_cast<std::int32_t>(
        EncodeCollisionId(static_cast<std::uint32_t>(shape.GetId()) + idBase, layer, shape.z));
    entry.userId = static_cast<std::uint32_t>(shape.GetUserId());
    entry.owner = shape.GetOwner();
}

// Fills in the count and points; normal and penetration are left to the caller. Codes not listed
// leave the contact untouched.
bool ContactFromCircleCode(int code, const Math::Point2D points[2], Contact& contact)
{
    switch (code)
    {
    case Math::ResultTangent:
    case Math::ResultOneCirclePoint:
    case Math::ResultTouchInside:
    case Math::ResultTouchOutside:
        contact.count = 1;
        contact.points[0] = points[0];
        return true;
    case Math::ResultTwoPoints:
        contact.count = 2;
        contact.points[0] = points[0];
        contact.points[1] = points[1];
        return true;
    default:
        return false;
    }
}

bool ContactOfSegments(const Math::LineSegment2D& own, const Math::LineSegment2D& target, Contact& contact)
{
    Math::LineSegment2D overlap;
    // A single crossing goes straight into points[0] and the count is not written for it, so the
    // caller's contact must already hold a count of 1. Overlapping segments give the two ends of
    // the shared stretch.
    const int code = own.ClassifyToLineSegment(target, contact.points[0], overlap);
    if (code == Math::ResultCoincident)
    {
        contact.count = 2;
        contact.points[0] = overlap.pointA;
        contact.points[1] = overlap.pointB;
        return true;
    }
    return code == Math::ResultOnePoint;
}

bool ContactOfCircles(const Math::Circle2D& own, const Math::Circle2D& target, Contact& contact)
{
    Math::Point2D points[2];
    const int code = own.ClassifyToCircle(target, points);
    // Filters the codes before the shared conversion, which would also accept the tangent and
    // one-point codes.
    if (code != Math::ResultTwoPoints && code != Math::ResultTouchInside && code != Math::ResultTouchOutside)
        return false;
    return ContactFromCircleCode(code, points, contact);
}

std::size_t SegmentCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
    // The lists are indexed in parallel, so the shortest one sets the limit: 3 segments in the
    // frame but 2 old ones give 2.
    return std::min({object.currentFrame->lineSegments.size(), object.localLineSegments.size(),
                     object.oldLineSegments.size(), object.subStepLineSegments.size()});
}

std::size_t CircleCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
    return std::min({object.currentFrame->circles.size(), object.localCircles.size(), object.oldCircles.size(),
                     object.subStepCircles.size()});
}

// Needs a current frame and an index below SegmentCount; neither is checked here.
std::int32_t SegmentUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->lineSegments[k]->userId;
}

std::int32_t CircleUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->circles[k]->userId;
}

// Gives a segment's position at the start and end of a sub-step and at time 1, the end of the
// whole step. With t0 0.25 and t1 0.5, the final points still belong to time 1.
PlacedSegment PlaceSegment(DynamicObject& object, std::size_t k, float subStep, float t0, float t1)
{
    const Math::LineSegment2D& local = *object.localLineSegments[k];
    PlacedSegment placed;
    // A sub-step of exactly 1 covers the whole step, so the stored old segment serves as the start
    // and t0 is not used.
    if (subStep == 1.0f)
        placed.start = object.oldLineSegments[k];
    else
        placed.start = Math::LineSegment2D(object.TransformPointAtTime(local.pointA, t0),
                                           object.TransformPointAtTime(local.pointB, t0));
    placed.end = Math::LineSegment2D(object.TransformPointAtTime(local.pointA, t1),
                                     object.TransformPointAtTime(local.pointB, t1));
    // The end position is also stored in the object, so placing a segment changes the object as
    // well as returning a value.
    object.subStepLineSegments[k] = placed.end;
    placed.finalA = object.TransformPointAtTime(local.pointA, 1.0f);
    placed.finalB = object.TransformPointAtTime(local.pointB, 1.0f);
    placed.userId = SegmentUserId(object, k);
    return placed;
}

PlacedCircle PlaceCircle(DynamicObject& object, std::size_t k, float subStep, float t0, float t1)
{
    const Math::Circle2D& local = *object.localCircles[k];
    PlacedCircle placed;
    if (subStep == 1.0f)
    {
        placed.start = object.oldCircles[k].center;
        // The radius comes from the same circle as the start: the old one here, the local one for
        // shorter sub-steps.
        placed.radius = object.oldCircles[k].radius;
    }
    else
    {
        placed.start = object.TransformPointAtTime(local.center, t0);
        placed.radius = local.radius;
    }
    placed.end = object.TransformPointAtTime(local.center, t1);
    // Just the centre is refreshed; the stored sub-step circle keeps the radius it had.
    object.subStepCircles[k].center = placed.end;
    placed.final = object.TransformPointAtTime(local.center, 1.0f);
    placed.userId = CircleUserId(object, k);
    return placed;
}

} // namespace Collision2D::Narrow
