#include "Collision_NarrowPhase.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"

#include <algorithm>

namespace Collision2D::Narrow
{

PendingEntry::PendingEntry(DynamicObject& object, ShapeKind partnerShape, float* fraction)
    : record(&object.GetCollisionResults().NextDynamicGeometry()), partnerShape(partnerShape), fraction(fraction)
{
}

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
        record->currentLineSegmentsNumber = 0;
        record->currentCirclesNumber = 0;
        written = false;
        return true;
    }
    if (*fraction == f)
    {
        CommitWritten();
        return true;
    }
    return false;
}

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
    return ownShape == ShapeKind::LineSegment ? entry.myLineSegmentUserId[0] : entry.myCircleUserId[0];
}

} // namespace

void WritePairEntry(SHAPE_C& entry, const Contact& contact, std::uint32_t partnerUserId, ShapeKind ownShape,
                    std::int32_t ownUserId)
{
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

bool MergedEntry::Merge(float f, const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
    if (f > fraction)
        return false;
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
    if (fraction > 1.0f)
    {
        fraction = 1.0f;
        entry.numberOfIntersectedPoints = 0;
    }
    Write(1, contact, ownShape, ownUserId);
    entry.penetrationDistance = NotNegative(contact.penetration);
}

void MergedEntry::Append(const Contact& contact, ShapeKind ownShape, std::int32_t ownUserId)
{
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
        const std::int32_t slot = count - points + k;
        entry.contactPoint[slot] = contact.points[k];
        entry.normal[slot] = contact.normal;
        WriteOwnUserId(entry, slot, ownShape, ownUserId);
    }
}


void FinishPair(PendingEntry& a, ShapeKind aOwnShape, bool& hitA, bool examinedA, PendingEntry& b,
                ShapeKind bOwnShape, bool& hitB, bool examinedB)
{
    // The fraction is only ever lowered: it is the earliest hit of the
    // sub-step, and the other tests of the sub-step may already hold one.
    if (hitA && !examinedB && !hitB)
    {
        *b.Fraction() = std::min(*b.Fraction(), 1.0f);
        hitB = true;
        MirrorEntry(a.Entry(), aOwnShape, b.Entry(), bOwnShape);
        b.MarkWritten();
    }
    if (hitB)
    {
        if (!examinedA && !hitA)
        {
            *a.Fraction() = std::min(*a.Fraction(), 1.0f);
            hitA = true;
            MirrorEntry(b.Entry(), bOwnShape, a.Entry(), aOwnShape);
            a.MarkWritten();
        }
        if (!hitA)
        {
            MirrorEntry(b.Entry(), bOwnShape, a.Entry(), aOwnShape);
            a.MarkWritten();
            a.Commit();
        }
        b.Commit();
    }
    if (hitA)
    {
        if (!hitB)
        {
            MirrorEntry(a.Entry(), aOwnShape, b.Entry(), bOwnShape);
            b.MarkWritten();
            b.Commit();
        }
        a.Commit();
    }
}

void FinishIdlePair(PendingEntry& mover, ShapeKind moverOwnShape, DynamicObject& partner, ShapeKind partnerOwnShape)
{
    // The partner's entry names the mover's shape kind as what was hit.
    const ShapeKind hitOnMover = moverOwnShape;
    float unused = kNoFraction;
    PendingEntry partnerEntry(partner, hitOnMover, &unused);
    MirrorEntry(mover.Entry(), moverOwnShape, partnerEntry.Entry(), partnerOwnShape);
    partnerEntry.MarkWritten();
    partnerEntry.Commit();
    mover.Commit();
}

std::size_t SegmentCount(const DynamicObject& object)
{
    if (!object.currentFrame)
        return 0;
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

std::int32_t SegmentUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->lineSegments[k]->userId;
}

std::int32_t CircleUserId(const DynamicObject& object, std::size_t k)
{
    return object.currentFrame->circles[k]->userId;
}

PlacedSegment PlaceSegment(DynamicObject& object, std::size_t k, float subStep, float t0, float t1)
{
    const Math::LineSegment2D& local = *object.localLineSegments[k];
    PlacedSegment placed;
    if (subStep == 1.0f)
        placed.start = object.oldLineSegments[k];
    else
        placed.start = Math::LineSegment2D(object.TransformPointAtTime(local.pointA, t0),
                                           object.TransformPointAtTime(local.pointB, t0));
    placed.end = Math::LineSegment2D(object.TransformPointAtTime(local.pointA, t1),
                                     object.TransformPointAtTime(local.pointB, t1));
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
        placed.radius = object.oldCircles[k].radius;
    }
    else
    {
        placed.start = object.TransformPointAtTime(local.center, t0);
        placed.radius = local.radius;
    }
    placed.end = object.TransformPointAtTime(local.center, t1);
    object.subStepCircles[k].center = placed.end;
    placed.final = object.TransformPointAtTime(local.center, 1.0f);
    placed.userId = CircleUserId(object, k);
    return placed;
}

} // namespace Collision2D::Narrow
