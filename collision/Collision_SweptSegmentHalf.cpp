/*
 * Finds where a moving segment first meets a held one by following end points along straight
 * paths. The mover's own ends are cast against the target, then the target's ends are carried back
 * by the mover's motion and cast against the start segment. Crossings are stored as candidates
 * until all ends are done, and Decide offers at most one contact from them. Resting and immediate
 * contacts go to the sink as soon as they are found, so a run can report a hit without a
 * candidate.
 */
#include "Collision_SweptSegmentHalf.h"

#include "Collision_DynamicObject.h"
#include "Math_Ray2D.h"
#include "Math_ResultCodes.h"

namespace Collision2D::Narrow
{

namespace
{

// Names an end of either segment. Two segments that face each other run in opposite directions, so
// the mover's end A lies opposite the target's end B.
enum End
{
    kEndA,
    kEndB,
};

const Math::Point2D& EndOf(const Math::LineSegment2D& segment, End end)
{
    return end == kEndA ? segment.pointA : segment.pointB;
}

// A crossing found for one end point: where it crosses, after how far, on a
// path of which length.
struct Candidate
{
    bool set = false;
    Math::Point2D point;
    float distance = 0.0f;
    float length = 0.0f;

    float Fraction() const { return PathFraction(distance, length); }
};

// Holds the state of one run. The sweep and the sink are kept by reference and must outlive it.
class SegmentHalf
{
public:
    SegmentHalf(const SegmentSweep& sweep, ContactSink& sink) : s(sweep), sink(sink) {}

    bool Run()
    {
        OwnEnd(kEndA, ownA);
        OwnEnd(kEndB, ownB);
        // With the target from (0,0) to (4,0) and the mover's segment from (3,2) to (1,2), own end
        // A comes down at x = 3, inside the target. Target end B at x = 4 then lies beyond the
        // mover's segment and cannot meet it, so it is skipped. The same holds for own end B and
        // target end A.
        if (!ownA.set)
            TargetEnd(kEndB, targetB);
        if (!ownB.set)
            TargetEnd(kEndA, targetA);
        Decide();
        return hit;
    }

private:
    // The sink call stands left of the || so that it still runs when an earlier contact has
    // already set hit.
    void Offer(float fraction, const Contact& contact) { hit = sink.Crossing(fraction, contact) || hit; }

    // Only a resting contact not deeper than the best one so far is kept.
    void OfferResting(float depth, const Contact& contact)
    {
        // An equal depth passes and replaces the earlier contact; a NaN depth fails the comparison
        // and is dropped.
        if (!(*s.best >= depth))
            return;
        *s.best = depth;
        hit = sink.Resting(contact) || hit;
    }

    void OfferImmediate(const Contact& contact) { hit = sink.Immediate(contact) || hit; }

    const Math::Point2D& FinalOf(End end) const { return end == kEndA ? s.finalA : s.finalB; }

    // A point of the start segment carried with the mover by a time.
    Math::Point2D Carried(const Math::Point2D& point, float time) const
    {
        return s.mover->MovePointByTime(point - s.startOrigin, time) + s.startOrigin;
    }

    // Follows one of the mover's ends from sub-step start to sub-step end and stores a crossing,
    // offers a contact or does nothing.
    void OwnEnd(End end, Candidate& candidate)
    {
        const Math::Point2D& from = EndOf(s.start, end);
        Math::Vector2D path = EndOf(s.end, end) - from;
        // Taken before Normalize, which would lose the distance travelled.
        const float length = path.GetLength();
        path.Normalize();
        // Zero passes both tests, so a path sideways to either segment is still followed.
        if (!(Math::Dot(s.targetNormal, path) <= 0.0f && Math::Dot(s.ownNormal, path) >= 0.0f))
            return;
        MarkExamined(s.examined);

        // A point that does not move crosses nothing: only its resting check remains.
        int code = Math::ResultParallel;
        Math::Point2D point;
        Math::LineSegment2D overlap;
        if (length > 0.0f)
            code = s.target.ClassifyToRay(Math::Ray2D(from, path), point, overlap);

        if (code == Math::ResultOnePoint)
        {
            // The ray has no end, so a crossing beyond the path is dropped. The target is then
            // still ahead of the end, and no resting check follows.
            const float distance = (point - from).GetLength();
            if (length >= distance)
                candidate = {true, point, distance, length};
            return;
        }
        if (code == Math::ResultCoincident)
        {
            // The end slides along the target's own line, so there is no single crossing point;
            // the contact is placed at the end's sub-step end position.
            if (CollinearTest(end) < 0.0f)
            {
                Contact contact;
                contact.points[0] = EndOf(s.end, end);
                contact.normal = s.targetNormal;
                contact.penetration = Math::Dot(-s.targetNormal, FinalOf(end) - EndOf(s.target, end));
                OfferImmediate(contact);
            }
            return;
        }
        OwnEndResting(end);
    }

    float CollinearTest(End end) const
    {
        const Math::Point2D& from = EndOf(s.start, end);
        return Math::Dot(s.target.pointA - from, s.target.pointB - s.start.pointA);
    }

    // The end lies behind the target already: its depth along the target's normal.
    void OwnEndResting(End end)
    {
        const Math::Point2D& from = EndOf(s.start, end);
        Math::Point2D foot;
        Math::LineSegment2D overlap;
        // The ray runs along the target's normal, so it meets the target only from behind. For a
        // target on y = 0 facing up, an end starting at (2,-0.5) has its foot at (2,0) and a depth
        // of 0.5. If it finishes at (2,-1.5), the penetration is 1.5: depth ranks the contact,
        // penetration uses the final position.
        if (s.target.ClassifyToRay(Math::Ray2D(from, s.targetNormal), foot, overlap) != Math::ResultOnePoint)
            return;
        Contact contact;
        contact.points[0] = foot;
        contact.normal = s.targetNormal;
        contact.penetration = Math::Dot(FinalOf(end) - foot, -s.targetNormal);
        OfferResting((from - foot).GetLength(), contact);
    }

    // Treats the mover as still and moves the target's end the opposite way. If the mover drops by
    // 4, a target end at (0,0) gets the path (0,4) and meets a start segment on y = 2 after 2 of
    // 4. The crossing is thus a point of the start segment, and Carried must bring it forward
    // before it is compared with the target.
    void TargetEnd(End end, Candidate& candidate)
    {
        const Math::Point2D& point = EndOf(s.target, end);
        const Math::Point2D relative = point - s.subStepOrigin;
        Math::Vector2D path = s.mover->MovePointBackByTime(relative, s.stepFraction) - relative;
        const float length = path.GetLength();
        path.Normalize();
        if (Math::Dot(s.targetNormal, path) < 0.0f)
            return;

        // An end that fails this test skips the crossing search but still gets the resting check
        // below.
        if (Math::Dot(s.ownNormal, path) <= 0.0f)
        {
            MarkExamined(s.examined);
            Math::Point2D crossing;
            Math::LineSegment2D overlap;
            if (length > 0.0f &&
                s.start.ClassifyToRay(Math::Ray2D(point, path), crossing, overlap) == Math::ResultOnePoint &&
                length >= (crossing - point).GetLength())
            {
                const float along = Math::Dot(path, s.parallelReference);
                // The comparison is exact: a path even slightly off the reference direction
                // becomes an ordinary candidate. A parallel one is offered at once and never
                // reaches Decide.
                if (along != 1.0f && along != -1.0f)
                {
                    candidate = {true, crossing, (crossing - point).GetLength(), length};
                    return;
                }
                Contact contact;
                contact.points[0] = Carried(crossing, s.stepFraction);
                contact.normal = -s.ownNormal;
                contact.penetration = Math::Dot(-s.ownNormal, Carried(crossing, s.remaining) - point);
                OfferImmediate(contact);
            }
        }
        TargetEndResting(end);
    }

    void TargetEndResting(End end)
    {
        MarkExamined(s.examined);
        const Math::Point2D& point = EndOf(s.target, end);
        const float side = CrossOf(s.targetNormal, EndOf(s.start, end) - point);
        // The mover's end of the same name must lie on the inner side of the target's end. For
        // target end B at (4,0) with normal (0,1) and the mover's end B at (1,2), the cross
        // product 0 * 2 - 1 * (-3) = 3 is positive and passes. For end A the sign is reversed, and
        // exactly zero fails for both.
        if (end == kEndB ? !(side > 0.0f) : !(side < 0.0f))
            return;
        Math::Point2D crossing;
        Math::LineSegment2D overlap;
        // Cast along the mover's normal, the ray meets the start segment only if the target's end
        // is already behind it.
        if (s.start.ClassifyToRay(Math::Ray2D(point, s.ownNormal), crossing, overlap) != Math::ResultOnePoint)
            return;
        Contact contact;
        contact.points[0] = point;
        contact.normal = -s.ownNormal;
        contact.penetration = Math::Dot(Carried(crossing, s.remaining) - point, s.ownNormal);
        OfferResting((crossing - point).GetLength(), contact);
    }

    Contact OwnContact(End end, const Candidate& candidate) const
    {
        Contact contact;
        contact.points[0] = candidate.point;
        contact.normal = s.targetNormal;
        contact.penetration = Math::Dot(FinalOf(end) - candidate.point, -s.targetNormal);
        return contact;
    }

    // Here the mover's surface is what was hit, so the normal is its own, reversed, and the
    // contact point is the target's end. Penetration is how far the touched point has passed that
    // end once carried to the end of the frame step.
    Contact TargetContact(End end, const Candidate& candidate) const
    {
        const Math::Point2D& point = EndOf(s.target, end);
        Contact contact;
        contact.points[0] = point;
        contact.normal = -s.ownNormal;
        contact.penetration = Math::Dot(Carried(candidate.point, s.remaining) - point, s.ownNormal);
        return contact;
    }

    // An own end's contact with a second point beside it (same normal).
    void OfferPair(End end, const Candidate& lead, const Math::Point2D& second)
    {
        // The penetration comes from the lead end alone; the second point adds just its position.
        Contact contact = OwnContact(end, lead);
        contact.count = 2;
        contact.points[1] = second;
        Offer(lead.Fraction(), contact);
    }

    void OfferOwn(End end, const Candidate& candidate) { Offer(candidate.Fraction(), OwnContact(end, candidate)); }
    void OfferTarget(End end, const Candidate& candidate)
    {
        Offer(candidate.Fraction(), TargetContact(end, candidate));
    }

    // The nearest crossing of the pair decides; two within the tolerance of
    // each other make one two-point contact.
    void Decide()
    {
        // Run leaves at most two candidates, and these branches cover the pairs it can produce:
        // both own ends, both target ends, or an own and a target end of the same name. Distances,
        // not fractions, are compared.
        if (ownA.set && ownB.set)
        {
            if (IsNear(ownA.distance, ownB.distance))
                OfferPair(kEndA, ownA, ownB.point);
            else if (ownB.distance > ownA.distance)
                OfferOwn(kEndA, ownA);
            else
                OfferOwn(kEndB, ownB);
        }
        else if (ownA.set && targetA.set)
        {
            if (IsNear(ownA.distance, targetA.distance))
                OfferPair(kEndA, ownA, s.target.pointA);
            else if (targetA.distance > ownA.distance)
                OfferOwn(kEndA, ownA);
            else
                OfferTarget(kEndA, targetA);
        }
        else if (ownA.set)
            OfferOwn(kEndA, ownA);
        else if (ownB.set && targetB.set)
        {
            if (IsNear(ownB.distance, targetB.distance))
                OfferPair(kEndB, ownB, s.target.pointB);
            else if (ownB.distance < targetB.distance)
                OfferOwn(kEndB, ownB);
            else
                OfferTarget(kEndB, targetB);
        }
        else if (ownB.set)
            OfferOwn(kEndB, ownB);
        else if (targetA.set && targetB.set)
        {
            if (IsNear(targetA.distance, targetB.distance))
            {
                Contact contact;
                contact.count = 2;
                contact.points[0] = s.target.pointA;
                contact.points[1] = s.target.pointB;
                // With both target ends touching, the contact takes the target's normal instead of
                // the mover's reversed one, and end A supplies fraction and penetration.
                contact.normal = s.targetNormal;
                contact.penetration =
                    Math::Dot(Carried(targetA.point, s.remaining) - s.target.pointA, -s.targetNormal);
                Offer(targetA.Fraction(), contact);
            }
            else if (targetB.distance > targetA.distance)
                OfferTarget(kEndA, targetA);
            else
                OfferTarget(kEndB, targetB);
        }
        else if (targetA.set)
            OfferTarget(kEndA, targetA);
        else if (targetB.set)
            OfferTarget(kEndB, targetB);
    }

    const SegmentSweep& s;
    ContactSink& sink;
    Candidate ownA;
    Candidate ownB;
    Candidate targetA;
    Candidate targetB;
    bool hit = false;
};

} // namespace

bool SweepSegmentAgainstSegment(const SegmentSweep& sweep, ContactSink& sink)
{
    return SegmentHalf(sweep, sink).Run();
}

} // namespace Collision2D::Narrow
