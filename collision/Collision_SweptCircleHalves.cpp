/*
 * Computes the swept contacts of one sub-step for three pairings: a segment moving into a held
 * circle, a circle moving onto a segment, and a circle moving onto a held circle. The first two
 * run in a short-lived object whose Run picks the geometric case; the third is a single function.
 * A meeting within the path goes to the sink as a crossing with its path fraction, while an
 * overlap present from the start is offered as a resting contact and measured against the caller's
 * best depth. The examined flag is set once the direction test passes, whether or not a contact
 * follows. The return value tells whether a contact was taken.
 */
#include "Collision_SweptCircleHalves.h"

#include "Collision_DynamicObject.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"
#include "Math_ResultCodes.h"

#include <cmath>

namespace Collision2D::Narrow
{

namespace
{

// A point of the mover at the sub-step end, carried back to the sub-step
// start, or on to the end of the frame step, by the mover's motion.
Math::Point2D CarriedBack(const DynamicObject& mover, const Math::Point2D& origin, const Math::Point2D& point,
                          float time)
{
    // The motion is applied to the point relative to the origin, so the origin is subtracted first
    // and added back afterwards.
    return mover.MovePointBackByTime(point - origin, time) + origin;
}

Math::Point2D CarriedOn(const DynamicObject& mover, const Math::Point2D& origin, const Math::Point2D& point,
                        float time)
{
    return mover.MovePointByTime(point - origin, time) + origin;
}

// The first point where a ray meets a circle; false when it does not. A ray
// without direction meets nothing.
bool RayMeetsCircle(const Math::Point2D& origin, const Math::Vector2D& direction, const Math::Circle2D& circle,
                    int& code, Math::Point2D& point)
{
    // The code is set here too, so callers may compare it whatever the result.
    if (Math::Dot(direction, direction) == 0.0f)
    {
        code = Math::ResultNone;
        return false;
    }
    Math::Point2D points[2];
    code = Math::Ray2D(origin, direction).ClassifyToCircle(circle, points);
    // Copied even when nothing was met, so the point means something only if the function returns
    // true.
    point = points[0];
    return code != Math::ResultNone;
}

// Works backwards: it takes the segment at the sub-step end, sees which part of it lies in the
// circle, and traces that part back to where it came in. Sweep and sink are held by reference and
// must outlive the object.
class SegmentIntoCircleHalf
{
public:
    SegmentIntoCircleHalf(const SegmentIntoCircle& sweep, ContactSink& sink) : s(sweep), sink(sink) {}

    bool Run()
    {
        direction = NormalizedCopy(s.b1 - s.a1);
        // A segment without length has no line and no front.
        if (Math::Dot(direction, direction) == 0.0f)
            return false;
        front = LeftNormalOf(direction);

        Math::Point2D foot;
        const float distance = s.circle.center.GetDistanceToLine(s.a1, direction, foot);
        // Negative when the foot lies strictly between the ends. For ends (0, 0) and (4, 0), foot
        // (1, 0) gives -3, foot (5, 0) gives 5, and a foot on an end gives 0.
        const float between = Math::Dot(s.a1 - foot, s.b1 - foot);
        // A line cutting the circle is followed at the foot or, if that is outside the segment, at
        // the end points. A line just touching it counts only when the foot is on the segment,
        // ends included.
        if (s.circle.radius > distance)
        {
            if (between < 0.0f)
                Interior(foot);
            else
                EndPoints();
        }
        else if (s.circle.radius == distance && between <= 0.0f)
            Tangent(foot);
        return hit;
    }

private:
    Math::Point2D Back(const Math::Point2D& p) const
    {
        return CarriedBack(*s.mover, s.subStepOrigin, p, s.stepFraction);
    }
    Math::Point2D Forward(const Math::Point2D& p) const
    {
        return CarriedOn(*s.mover, s.subStepOrigin, p, s.remainingAfter);
    }

    // Penetration is measured at the end of the frame step, not of the sub-step: own is carried on
    // first. With point (2, 0), normal (1, 0) and own carried to (1.5, 0), it is 0.5.
    Contact ContactAt(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& own) const
    {
        Contact contact;
        contact.points[0] = point;
        contact.normal = normal;
        contact.penetration = Math::Dot(point - Forward(own), normal);
        return contact;
    }

    // Or-ing with the old value keeps an earlier hit when this offer is refused.
    void Resting(float depth, const Contact& contact)
    {
        hit = OfferShallowerResting(depth, *s.best, sink, contact) || hit;
    }

    // The foot of the centre lies inside the segment: follow it back.
    void Interior(const Math::Point2D& foot)
    {
        // The path runs from the end position back to the start, so a positive product with front
        // below means the segment moved back side first; such a move is ignored.
        const Math::Vector2D path = Back(foot) - foot;
        const float length = path.GetLength();
        const Math::Vector2D u = NormalizedCopy(path);
        if (Math::Dot(front, u) > 0.0f)
            return;
        MarkExamined(s.examined);
        int code = 0;
        Math::Point2D exit;
        // The foot is inside the circle, so the way back must leave it through exactly one point.
        if (!RayMeetsCircle(foot, u, s.circle, code, exit) || code != Math::ResultOneCirclePoint)
            return;
        const float travelled = (foot - exit).GetLength();
        const Math::Vector2D normal = NormalizedCopy(exit - s.circle.center);
        const Contact contact = ContactAt(exit, normal, foot);
        // Reaching the exit on the way back means the foot started outside. With length 10 and
        // exit 4 from the end, the crossing lies 6 along the forward path. A shorter path started
        // inside and can only rest.
        if (length >= travelled)
            hit = sink.Crossing(PathFraction(length - travelled, length), contact) || hit;
        else
            Resting(NotNegative(Math::Dot(exit - foot, normal)), contact);
    }

    // Distance is counted from the end point's start position, so the smaller one came in first.
    // Choosing between the ends needs kNotFound to compare greater than any real distance.
    struct EndState
    {
        float distance = kNotFound;
        float length = 0.0f;
        Math::Point2D point;
    };

    EndState EndPoint(const Math::Point2D& end) const
    {
        EndState state;
        // An end point outside the circle at the sub-step end is not followed.
        const int where = end.ClassifyToCircle(s.circle);
        if (where != Math::ResultInside && where != Math::ResultOnePoint)
            return state;
        const Math::Point2D back = Back(end);
        const Math::Vector2D path = back - end;
        state.length = path.GetLength();
        const Math::Vector2D u = NormalizedCopy(path);
        // Written as a negated comparison, which also turns away a NaN product.
        if (!(Math::Dot(front, u) <= 0.0f))
            return state;
        MarkExamined(s.examined);
        if (where == Math::ResultOnePoint)
        {
            // The end point arrives on the circle exactly at the end of its path, so its distance
            // is the full length.
            state.distance = state.length;
            state.point = end;
            return state;
        }
        int code = 0;
        Math::Point2D exit;
        if (RayMeetsCircle(end, u, s.circle, code, exit) && code == Math::ResultOneCirclePoint)
        {
            state.distance = (back - exit).GetLength();
            state.point = exit;
        }
        return state;
    }

    // Equal distances take the second end point.
    void EndPoints()
    {
        const EndState a = EndPoint(s.a1);
        const EndState b = EndPoint(s.b1);
        const bool takeA = b.distance > a.distance;
        const EndState& chosen = takeA ? a : b;
        const Math::Point2D& end = takeA ? s.a1 : s.b1;
        if (chosen.distance == kNotFound)
            return;
        const Math::Vector2D normal = NormalizedCopy(chosen.point - s.circle.center);
        const Contact contact = ContactAt(chosen.point, normal, end);
        if (chosen.length >= chosen.distance)
            hit = sink.Crossing(PathFraction(chosen.distance, chosen.length), contact) || hit;
        else
            Resting(Math::Dot(chosen.point - end, normal), contact);
    }

    // The segment only just reaches the circle at the sub-step end, hence the fixed fraction 1 and
    // the foot as both contact point and own point.
    void Tangent(const Math::Point2D& foot)
    {
        const Math::Vector2D u = NormalizedCopy(Back(foot) - foot);
        if (!(Math::Dot(front, u) <= 0.0f))
            return;
        MarkExamined(s.examined);
        const Math::Vector2D normal = NormalizedCopy(foot - s.circle.center);
        hit = sink.Crossing(1.0f, ContactAt(foot, normal, foot)) || hit;
    }

    const SegmentIntoCircle& s;
    ContactSink& sink;
    Math::Vector2D direction;
    Math::Vector2D front;
    bool hit = false;
};

// Looks forward from the circle's start: first its leading point against the segment's face, then,
// if Face asks for it, the segment's end points against the whole circle. Sweep and sink are held
// by reference.
class CircleOntoSegmentHalf
{
public:
    CircleOntoSegmentHalf(const CircleOntoSegment& sweep, ContactSink& sink) : s(sweep), sink(sink) {}

    bool Run()
    {
        // A direction supplied by the caller saves the normalization, but it must have length 1,
        // as the front normal and the circle's leading point are built from it.
        direction = s.segmentDirection ? *s.segmentDirection : NormalizedCopy(s.segment.pointB - s.segment.pointA);
        if (Math::Dot(direction, direction) == 0.0f)
            return false;
        front = LeftNormalOf(direction);
        if (Face())
            EndPoints();
        return hit;
    }

private:
    void Resting(float depth, const Contact& contact)
    {
        hit = OfferShallowerResting(depth, *s.best, sink, contact) || hit;
    }

    // The circle's point on the back side of its path meets the segment's
    // face. True when the end points are still to be looked at.
    bool Face()
    {
        // The rim point opposite to front reaches the face first. With front (0, 1), centre (2, 3)
        // and radius 1 it is (2, 2).
        const Math::Point2D lead = s.c0 + (-front) * s.radius;
        const Math::Vector2D path = s.c1 - s.c0;
        const float length = s.pathLength ? *s.pathLength : path.GetLength();
        const Math::Vector2D u = s.pathDirection ? *s.pathDirection : NormalizedCopy(path);
        // A circle moving towards the front side cannot come down on the face, so only the end
        // points remain.
        if (Math::Dot(front, u) > 0.0f)
            return true;
        MarkExamined(s.examined);

        // A circle that does not move crosses nothing: only its resting check remains.
        int code = Math::ResultParallel;
        Math::Point2D crossing;
        Math::LineSegment2D overlap;
        if (length > 0.0f)
            code = s.segment.ClassifyToRay(Math::Ray2D(lead, u), crossing, overlap);

        if (code == Math::ResultOnePoint)
        {
            const float travelled = (crossing - lead).GetLength();
            // If the leading point at (2, 2) goes straight down 2.5 towards a segment on y = 0, it
            // has travelled 2 at the crossing, a fraction of 0.8. A meeting beyond the path
            // records nothing, and the end points are skipped either way.
            if (length >= travelled)
            {
                Contact contact;
                contact.points[0] = crossing;
                contact.normal = front;
                // Depth comes from the circle's final centre: how far its rim point ends up behind
                // the crossing, against front.
                const Math::Point2D deepest = s.finalCentre - front * s.radius;
                contact.penetration = Math::Dot(deepest - crossing, -front);
                hit = sink.Crossing(PathFraction(travelled, length), contact) || hit;
            }
            return false;
        }
        // The leading point slides along the segment's own line, so the nearer end sets the
        // distance and there is no depth.
        if (code == Math::ResultCoincident)
        {
            const float toA = (s.segment.pointA - lead).GetLength();
            const float toB = (s.segment.pointB - lead).GetLength();
            const float travelled = toA < toB ? toA : toB;
            if (length >= travelled)
            {
                Contact contact;
                contact.points[0] = lead;
                contact.normal = NormalizedCopy(s.c0 - lead);
                contact.penetration = 0.0f;
                hit = sink.Crossing(PathFraction(travelled, length), contact) || hit;
            }
            return false;
        }
        Math::Point2D foot;
        // Looking from the leading point along front finds the segment only if that point is
        // already behind the face. The distance to it is the resting depth: 0.5 for a point at (2,
        // -0.5) under a segment on y = 0.
        if (s.segment.ClassifyToRay(Math::Ray2D(lead, front), foot, overlap) == Math::ResultOnePoint)
        {
            Contact contact;
            contact.points[0] = lead;
            contact.normal = front;
            Math::Point2D unused;
            const Math::Point2D deepest = s.finalCentre - front * s.radius;
            contact.penetration = deepest.GetDistanceToLine(s.segment.pointA, direction, unused);
            Resting((lead - foot).GetLength(), contact);
        }
        // Only a path that missed the segment goes on to the end points. A circle that does not
        // move still has the parallel code set above and stops here.
        return code == Math::ResultNone;
    }

    struct EndState
    {
        float distance = kNotFound;
        float length = 0.0f;
        Math::Vector2D u;
        bool facing = false;
    };

    EndState EndPoint(const Math::Point2D& end) const
    {
        EndState state;
        // Carrying the end back by the mover's motion gives its path as seen from the circle
        // standing at c0, so the circle can be treated as fixed.
        const Math::Vector2D path = CarriedBack(*s.mover, s.subStepOrigin, end, s.stepFraction) - end;
        state.length = path.GetLength();
        state.u = NormalizedCopy(path);
        // Requires the end to move along front relative to the circle, which means the circle
        // moves against front.
        state.facing = Math::Dot(front, state.u) >= 0.0f;
        if (!state.facing)
            return state;
        MarkExamined(s.examined);
        int code = 0;
        Math::Point2D meet;
        if (RayMeetsCircle(end, state.u, Math::Circle2D(s.c0, s.radius), code, meet))
            state.distance = (meet - end).GetLength();
        return state;
    }

    // The segment's end points, moving relative to the circle. Equal
    // distances take the second end point.
    void EndPoints()
    {
        const EndState a = EndPoint(s.segment.pointA);
        const EndState b = EndPoint(s.segment.pointB);
        const bool takeA = b.distance > a.distance;
        const EndState& chosen = takeA ? a : b;
        const Math::Point2D& end = takeA ? s.segment.pointA : s.segment.pointB;

        if (chosen.length >= chosen.distance)
        {
            const float fraction = PathFraction(chosen.distance, chosen.length);
            // The normal needs the circle where it touches, not where it starts: from (0, 0) to
            // (10, 0) at fraction 0.3 its centre is (3, 0).
            const Math::Point2D centre = s.c0 + (s.c1 - s.c0) * fraction;
            hit = sink.Crossing(fraction, EndContact(end, NormalizedCopy(centre - end))) || hit;
            return;
        }
        if (!chosen.facing)
            return;
        int code = 0;
        Math::Point2D meet;
        // Looks the opposite way for the rim; the distance to it is how deep the end point sits.
        if (!RayMeetsCircle(end, -chosen.u, Math::Circle2D(s.c0, s.radius), code, meet) ||
            code != Math::ResultOneCirclePoint)
            return;
        // The end point lay inside the circle already at the start.
        Resting((meet - end).GetLength(), EndContact(end, NormalizedCopy(s.c0 - end)));
    }

    Contact EndContact(const Math::Point2D& end, const Math::Vector2D& normal) const
    {
        Contact contact;
        contact.points[0] = end;
        contact.normal = normal;
        // Measures how far the rim point facing the end passes it at the final centre. With end
        // (0, 0), normal (0, 1), final centre (0, 0.7) and radius 1, the rim is at (0, -0.3) and
        // the depth is 0.3.
        contact.penetration = Math::Dot(end - (s.finalCentre - normal * s.radius), normal);
        return contact;
    }

    const CircleOntoSegment& s;
    ContactSink& sink;
    Math::Vector2D direction;
    Math::Vector2D front;
    bool hit = false;
};

} // namespace

bool SweepSegmentIntoCircle(const SegmentIntoCircle& sweep, ContactSink& sink)
{
    return SegmentIntoCircleHalf(sweep, sink).Run();
}

bool SweepCircleOntoSegment(const CircleOntoSegment& sweep, ContactSink& sink)
{
    return CircleOntoSegmentHalf(sweep, sink).Run();
}

// Shrinks the mover to its centre and grows the held circle to the sum of both radii, so the test
// becomes a point moving along a line towards one circle.
bool SweepCircleOntoCircle(const CircleOntoCircle& sweep, ContactSink& sink)
{
    const Math::Vector2D toHeld = sweep.held - sweep.c0;
    const float apart = toHeld.GetLength();
    const Math::Vector2D path = sweep.c1 - sweep.c0;
    const float length = path.GetLength();
    const Math::Vector2D u = NormalizedCopy(path);
    // Moving away from the held centre ends the test before it is marked as examined.
    if (Math::Dot(NormalizedCopy(toHeld), u) < 0.0f)
        return false;
    MarkExamined(sweep.examined);

    const float reach = sweep.radius + sweep.heldRadius;
    auto contactAt = [&](const Math::Vector2D& normal, const Math::Point2D& reference) {
        Contact contact;
        contact.points[0] = sweep.held + normal * sweep.heldRadius;
        contact.normal = normal;
        // The depth of the mover's rim inside the held circle with its centre at the reference.
        // For held (0, 0) with radius 2, normal (1, 0), mover radius 1 and reference (2.5, 0), it
        // is 0.5.
        contact.penetration = Math::Dot(-normal, (reference - normal * sweep.radius) - contact.points[0]);
        return contact;
    };
    auto resting = [&](float depth, const Math::Vector2D& normal) {
        return OfferShallowerResting(depth, *sweep.best, sink, contactAt(normal, sweep.restingReference));
    };

    // A centre that does not move has no path to meet the other circle on;
    // it can only overlap it already.
    if (Math::Dot(u, u) == 0.0f)
    {
        // Strict, so a still circle that merely touches gives no contact.
        if (!(apart < reach))
            return false;
        return resting(reach - apart, NormalizedCopy(sweep.c0 - sweep.held));
    }

    // The line through the held centre across the path: how far along the
    // path it lies, and how far the held centre lies from the path.
    Math::Point2D foot;
    const float along = sweep.c0.GetDistanceToLine2D(Math::Line2D(sweep.held, LeftNormalOf(u)), foot);
    const float aside = (sweep.held - foot).GetLength();
    // Beyond reach the path misses; the test also keeps the square root below from a negative
    // argument.
    if (aside > reach)
        return false;
    const float back = std::sqrt(reach * reach - aside * aside);
    // From (0, 0) along (1, 0) with held centre (8, 3) and reach 5: along is 8, aside 3, back 4,
    // so the centres are 5 apart after travelling 4, and the normal is (-0.8, -0.6).
    const float travel = along - back;
    const Math::Vector2D normal = NormalizedCopy((foot - u * back) - sweep.held);
    if (travel >= 0.0f)
    {
        if (!(travel <= length))
            return false;
        return sink.Crossing(PathFraction(travel, length), contactAt(normal, sweep.crossingReference));
    }
    // Negative travel means the circles overlapped at the start. With the held centre 3 ahead and
    // reach 5, travel is -2 and the resting depth is 2.
    return resting(reach - apart, normal);
}

} // namespace Collision2D::Narrow
