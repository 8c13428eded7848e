// The dynamic collision object: motion and sub-step counts, shape lists and
// flip selection, setters, candidates, the bounding-rectangle pair test and
// the saved record.

#include "Collision_DynamicObject.h"
#include "Core_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Collision2D;

namespace
{

// An actor whose frames hold the given numbers of segments (and one circle
// and one hot spot each), all in one animation.
struct TestActor
{
    CollisionActor actor;

    // Each count in the list makes one frame: TestActor({3, 5, 2}) builds a single animation of
    // three frames with 3, 5 and 2 segments. A count of 0 still leaves the frame its circle and
    // its hot spot.
    explicit TestActor(std::initializer_list<int> segmentsPerFrame, MarrowRect box = MarrowRect(10, -10, 10, -10))
    {
        auto* animation = new CollisionAnimation();
        for (int count : segmentsPerFrame)
        {
            auto* frame = new CollisionFrame();
            frame->SetBoundingRectangle(box, true);
            // Segment i runs from (i, 0) to (i + 1, 1) and carries i as its user id. The expected
            // world coordinates in the tests below are worked out from these ends.
            for (int i = 0; i < count; ++i)
                frame->AddCollisionData(Math::Point2D(float(i), 0), Math::Point2D(float(i) + 1, 1), i, true);
            // The overload decides the kind of shape: a point with a radius adds a circle, while
            // the next call, a point with just the flag, adds the hot spot at (3, 4).
            frame->AddCollisionData(Math::Point2D(2, 0), 1.0f, 0, true);
            frame->AddCollisionData(Math::Point2D(3, 4), true);
            animation->AddCollisionFrame(frame);
        }
        actor.AddCollisionAnimation(animation);
    }
    // Dynamic objects keep pointers to the shapes in the frames, so the contents must outlive
    // them. The tests get this by declaring the actor first, since locals are destroyed in reverse
    // order.
    ~TestActor() { actor.DestroyContents(); }
};

} // namespace

// The expected counts fit the larger of distance and turn, rounded to the nearest whole number and
// held between 1 and the maximum of 20: a distance of 1 with a turn of 3.4 gives 3, 19.6 gives 20,
// 25 and 100 stop at 20, and no motion still gives 1.
TEST(DynamicObject, SubStepCountFromMotion)
{
    struct Case
    {
        float dx, dy, turn;
        std::int32_t n;
        std::uint8_t moving;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0},     {19.6f, 0, 0, 20, 1}, {25, 0, 0, 20, 1},
        {1, 0, 3.4f, 3, 1},  {2.6f, 0, 0.3f, 3, 1}, {0, 0, 1.2f, 1, 1},
        {100, 0, 0, 20, 1},
    };
    TestActor actor({1});
    for (const Case& c : cases)
    {
        // A new object per case starts from a zero pose, so dx, dy and turn are its whole motion.
        // A reused one would also carry the pose of the case before.
        DynamicObject object;
        object.AddCollisionData(&actor.actor, 0, 0);
        object.SetPosition(Math::Point2D(c.dx, c.dy));
        object.SetOrientation(c.turn);
        object.UpdateMotion();
        EXPECT_EQ(object.subStepCount, c.n) << c.dx << " " << c.turn;
        // The flag is checked apart from the count because one sub-step does not mean rest: a turn
        // of 1.2 gives one sub-step and counts as moving, no motion gives one sub-step and does
        // not.
        EXPECT_EQ(object.moving, c.moving) << c.dx << " " << c.turn;
    }
}

// The world lists get their size when the actor is attached, from the frame with the most segments
// (5) and not from the current frame 0 with 3, so a later frame change finds room for its shapes.
TEST(DynamicObject, WorldListsSizedToTheRichestFrame)
{
    TestActor actor({3, 5, 2});
    DynamicObject object;
    object.AddCollisionData(&actor.actor, 0, 0);
    EXPECT_EQ(object.oldLineSegments.size(), 5u);
    EXPECT_EQ(object.currentLineSegments.size(), 5u);
    EXPECT_EQ(object.subStepLineSegments.size(), 5u);
    EXPECT_EQ(object.currentCircles.size(), 1u);
    EXPECT_EQ(object.currentHotSpots.size(), 1u);
    object.AddCollisionData(&actor.actor, 0, 0); // attaching again does not pile up entries
    EXPECT_EQ(object.currentLineSegments.size(), 5u);

    // The arguments are animation, frame, horizontal flip and vertical flip. UpdateMotion has to
    // follow before the local list is read, since it fills that list from the chosen frame.
    object.SetCurrentCollisionFrame(0, 1, 0, 0);
    object.UpdateMotion();
    EXPECT_EQ(object.localLineSegments.size(), 5u);
    object.SetCurrentCollisionFrame(0, 2, 0, 0);
    object.UpdateMotion();
    // The local list keeps its length; only the first entries are refreshed.
    EXPECT_EQ(object.localLineSegments.size(), 5u);
    // This compares addresses, not coordinates: the local list points at shapes the actor's frame
    // owns, which is why the actor must stay alive while the object is stepped.
    EXPECT_EQ(object.localLineSegments[0], actor.actor.GetFrame(0, 2)->lineSegments[0]->lineSegmentNoFlip.get());
}

TEST(DynamicObject, FlipSelectionAndPlacement)
{
    TestActor actor({1});
    DynamicObject object;
    object.AddCollisionData(&actor.actor, 0, 0);
    object.SetCurrentCollisionFrame(0, 0, 1, 0);
    object.SetPosition(Math::Point2D(100, 50));
    object.UpdateMotion();
    const DynamicCollisionLineSegment* shape = actor.actor.GetFrame(0, 0)->lineSegments[0];
    // The flipped forms are stored beside the unflipped segment, so choosing a flip means choosing
    // another pointer.
    EXPECT_EQ(object.localLineSegments[0], shape->lineSegmentHFlip.get());
    // Horizontal flip of (0,0)-(1,1) is (-1,1)-(0,0), placed at (100, 50).
    EXPECT_FLOAT_EQ(object.currentLineSegments[0].pointA.x, 99);
    // The flip also swaps the ends: pointA comes from the original pointB (1, 1), mirrored to (-1,
    // 1), so y is 1 + 50.
    EXPECT_FLOAT_EQ(object.currentLineSegments[0].pointA.y, 51);
    // The old position was not set and is still the origin, so the old shape is the same flipped
    // segment without the move: -1 + 0.
    EXPECT_FLOAT_EQ(object.oldLineSegments[0].pointA.x, -1);

    object.SetCurrentCollisionFrame(0, 0, 1, 1);
    object.UpdateMotion();
    EXPECT_EQ(object.localLineSegments[0], shape->lineSegmentHVFlip.get());

    // A turn of 90 degrees about the offset pivot.
    DynamicObject turned;
    turned.AddCollisionData(&actor.actor, 0, 0);
    turned.SetOffset(Math::Vector2D(1, 0));
    // With an offset in place SetPosition stores the given point minus the offset: (1, 0) - (1, 0)
    // is the 0 in the sum below.
    turned.SetPosition(Math::Point2D(1, 0));
    turned.SetOldPosition(Math::Point2D(1, 0));
    // Old and new orientation are given the same value, like the positions above, so the object is
    // at rest and the test sees placement alone.
    turned.SetOrientation(90);
    turned.SetOldOrientation(90);
    turned.UpdateMotion();
    // Local (0,0) rotates about local (1,0): world = R(90)(-1,0) + 0 + (1,0) = (1,-1).
    EXPECT_NEAR(turned.currentLineSegments[0].pointA.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.currentLineSegments[0].pointA.y, -1.0f, 1e-5f);
}

TEST(DynamicObject, SettersAndGetters)
{
    DynamicObject object;
    object.SetZCollision(-1);
    // A dynamic object's Z stops at 254. As a byte, -1 is 255 and gets lowered by one; the cast of
    // 255 in the next call passes the same -1.
    EXPECT_EQ(object.z, 254);
    object.SetZCollision(static_cast<std::int8_t>(255));
    EXPECT_EQ(object.z, 254);
    // The index is cut to a byte and the entry really used is returned: 258 - 256 = 2.
    EXPECT_EQ(object.SetCanCollid(258, 1), 2);
    EXPECT_EQ(object.GetCanCollid(2), 1);

    object.SetPosition(Math::Point2D(10, 10));
    object.SetOffset(Math::Vector2D(4, 2));
    // SetOffset also corrects a position that was set before it: 10 - 4 = 6, and 10 - 2 = 8.
    EXPECT_EQ(object.position.x, 6);
    EXPECT_EQ(object.position.y, 8);

    TestActor actor({1});
    DynamicObject withHotSpots;
    withHotSpots.AddCollisionData(&actor.actor, 0, 0);
    withHotSpots.UpdateMotion();
    // The frame has a single hot spot. Index 7 lies past it and reads as zero, while 256 cut to a
    // byte is index 0 and finds the spot at x = 3.
    EXPECT_EQ(withHotSpots.GetCurrentHotSpot(7).x, 0);
    EXPECT_EQ(withHotSpots.GetCurrentHotSpot(256).x, 3);
}

TEST(DynamicObject, BadFrameOrMissingActorLeavesTheObjectOutOfTheStep)
{
    TestActor actor({1});
    DynamicObject object;
    object.AddCollisionData(&actor.actor, 0, 0);
    object.UpdateMotion();
    // A hit is added by hand after a good step, so that the count of 0 below shows results being
    // cleared and not results that were empty all along.
    object.results.AddCircle();
    // The actor has one animation, so number 3 names none. The bad choice shows up in
    // UpdateMotion, which leaves the object inactive; the negative frame further down ends the
    // same way.
    object.SetCurrentCollisionFrame(3, 0, 0, 0);
    object.SetPosition(Math::Point2D(5, 5));
    object.UpdateMotion();
    EXPECT_FALSE(object.IsActive());
    // Hits of an earlier step are not kept: their partners may be gone.
    EXPECT_EQ(object.results.currentCirclesNumber, 0);

    object.SetCurrentCollisionFrame(0, -1, 0, 0);
    object.UpdateMotion();
    EXPECT_FALSE(object.IsActive());

    DynamicObject bare;
    bare.UpdateMotion();
    EXPECT_FALSE(bare.IsActive());
    bare.ResetMotion(); // without a frame: no crash, motion cleared
    EXPECT_EQ(bare.velocity.x, 0);
}

TEST(DynamicObject, CandidatesGrowByFive)
{
    DynamicObject object;
    object.AddCollisionCandidate(3);
    object.AddCollisionCandidate(3);
    EXPECT_EQ(object.candidateCount, 1);
    for (int k = 4; k < 8; ++k)
        object.AddCollisionCandidate(k);
    // Candidates 3 to 7 fill the first block of five, and the capacity is already 10: the list
    // grows on becoming full, before a sixth entry asks for room.
    EXPECT_EQ(object.candidateCount, 5);
    EXPECT_EQ(object.candidateCapacity, 10);

    // A cleared object takes candidates again within its array.
    object.Clear();
    EXPECT_EQ(object.candidateCount, 0);
    for (int k = 0; k < 12; ++k)
        object.AddCollisionCandidate(k);
    // Values 3 to 7 were also in the list before Clear. All twelve are counted, so entries left
    // over from before are not taken for duplicates.
    EXPECT_EQ(object.candidateCount, 12);
    ASSERT_GT(object.candidates.size(), 12u);
    EXPECT_EQ(object.candidates[11], 11);
}

TEST(DynamicObject, BoundingRectanglePairTest)
{
    TestActor actor({0}, MarrowRect(5, -5, 5, -5));
    DynamicObject a;
    DynamicObject b;
    a.AddCollisionData(&actor.actor, 0, 0);
    b.AddCollisionData(&actor.actor, 0, 0);
    // No layer hands out slots here, so the indices are set by hand. The ids in the hit records
    // are built from them.
    a.index = 1;
    b.index = 2;
    b.z = 3;
    a.SetOldPosition(Math::Point2D(0, 0));
    a.SetPosition(Math::Point2D(35, 0));
    b.SetOldPosition(Math::Point2D(40, 0));
    b.SetPosition(Math::Point2D(40, 0));
    a.UpdateMotion();
    b.UpdateMotion();
    const std::uint8_t layer = 2;
    // One call writes a record into both objects, and each record names the other object.
    a.TestBoundingRectangle(&b, &layer);
    ASSERT_EQ(a.results.currentBoundingRectanglesNumber, 1);
    ASSERT_EQ(b.results.currentBoundingRectanglesNumber, 1);
    const BRECT_C& hit = a.results.boundingRectangles[0];
    EXPECT_EQ(static_cast<std::uint32_t>(hit.id), EncodeCollisionId(2 + kDynamicObjectBase, 2, 3));
    // B's record names A: 9536 is the dynamic base 9535 plus A's index 1, with A's Z left at 0.
    EXPECT_EQ(static_cast<std::uint32_t>(b.results.boundingRectangles[0].id), EncodeCollisionId(9536, 2, 0));
    // N = 20 sub-steps of 1.75: A's right edge first passes B's left edge by
    // a unit in sub-step 18 (t = 0.9), where A stands at 31.5.
    EXPECT_FLOAT_EQ(hit.rectangleIntersection.left, 35.0f);
    // Sub-step 17 puts A at 29.75 with its right edge at 34.75, short of B's left edge at 35.
    // Sub-step 18 gives 31.5 + 5 = 36.5, an overlap 1.5 wide.
    EXPECT_FLOAT_EQ(hit.rectangleIntersection.right, 36.5f);
    EXPECT_FLOAT_EQ(hit.contactPosition.x, 31.5f);
    EXPECT_FLOAT_EQ(b.results.boundingRectangles[0].contactPosition.x, 40.0f);

    // Rectangles that only share an edge give no record.
    DynamicObject c;
    DynamicObject d;
    c.AddCollisionData(&actor.actor, 0, 0);
    d.AddCollisionData(&actor.actor, 0, 0);
    c.SetPosition(Math::Point2D(0, 0));
    // The right edge of c and the left edge of d both lie at x = 5, so the overlap has no width.
    d.SetPosition(Math::Point2D(10, 0));
    d.SetOldPosition(Math::Point2D(10, 0));
    c.UpdateMotion();
    d.UpdateMotion();
    c.TestBoundingRectangle(&d, &layer);
    EXPECT_EQ(c.results.currentBoundingRectanglesNumber, 0);
    EXPECT_EQ(d.results.currentBoundingRectanglesNumber, 0);
}

TEST(DynamicObject, SaveLoadRoundTrip)
{
    TestActor actor({2});
    DynamicObject object;
    object.AddCollisionData(&actor.actor, 0, 0);
    object.SetPosition(Math::Point2D(3, 4));
    object.UpdateMotion();
    object.SetCanCollid(7, 1);
    object.SetCanCollid(255, 1);
    object.firstColumn = 2;
    object.lastRow = 5;
    object.AddCollisionCandidate(11);
    object.AddCollisionCandidate(12);
    object.results.AddCircle();
    DynamicObject::SetMaximumInterpolationValue(17);

    Core::MemoryFile file;
    ASSERT_TRUE(object.Save(file));
    // The maximum is shared by the whole process and travels in the record. Changing it after the
    // save shows that the 17 read later comes from Load.
    DynamicObject::SetMaximumInterpolationValue(20);
    DynamicObject loaded{DynamicObject::ForLoading{}};
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), 17);
    DynamicObject::SetMaximumInterpolationValue(20);
    EXPECT_EQ(loaded.type, kTypeDynamicObject);
    EXPECT_EQ(loaded.subStepCount, object.subStepCount);
    EXPECT_EQ(loaded.firstColumn, 2);
    EXPECT_EQ(loaded.lastRow, 5);
    EXPECT_EQ(loaded.candidateCount, 2);
    EXPECT_EQ(loaded.candidates[1], 12);
    EXPECT_EQ(loaded.canCollid[7], 1);
    EXPECT_EQ(loaded.canCollid[255], 0); // entry 255 is not written
    EXPECT_EQ(loaded.results.currentCirclesNumber, 1);
    EXPECT_EQ(loaded.localLineSegments.size(), 2u);

    // Placeholders are not followed: a step after re-attaching works.
    loaded.AddCollisionData(&actor.actor, 0, 0);
    loaded.UpdateMotion();
    EXPECT_TRUE(loaded.IsActive());
    // Segment 1 ends at local x = 2, and the loaded position adds 3.
    EXPECT_FLOAT_EQ(loaded.currentLineSegments[1].pointB.x, 2 + 3);

    // A candidate count beyond its capacity fails cleanly.
    Core::MemoryFile again;
    // The array is enlarged first, so that Save finds seven entries to read while the capacity it
    // writes stays 5.
    object.candidates.resize(8);
    object.candidateCount = 7; // beyond the saved capacity of 5
    object.Save(again);
    object.candidateCount = 2;
    DynamicObject damaged{DynamicObject::ForLoading{}};
    EXPECT_FALSE(damaged.Load(again));
    EXPECT_EQ(damaged.candidateCount, 0);
}

// The saved maximum interpolation value bounds every sub-step count: one
// damaged into millions made each step sweep millions of sub-steps. Values
// up to the limit load; above it the object is refused and the process-wide
// value stays.
TEST(DynamicObject, ASavedInterpolationValueBeyondTheLimitIsRefused)
{
    const std::int32_t before = DynamicObject::GetMaximumInterpolationValue();
    TestActor actor({1});
    DynamicObject object;
    object.AddCollisionData(&actor.actor, 0, 0);
    object.UpdateMotion();
    constexpr std::int32_t marker = 9973; // a value no other field holds
    // The setter lowers values above the limit, so the marker has to lie within it, or the search
    // below would not find it in the record.
    DynamicObject::SetMaximumInterpolationValue(marker);
    Core::MemoryFile file;
    ASSERT_TRUE(object.Save(file));
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(&marker),
                                reinterpret_cast<const std::uint8_t*>(&marker) + sizeof(marker));
    ASSERT_NE(at, bytes.end());

    const std::int32_t limit = DynamicObject::InterpolationValueLimit;
    const struct
    {
        std::int32_t saved;
        bool loads;
    } cases[] = {{1, true}, {limit, true}, {limit + 1, false}, {INT32_MAX, false}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        // The field may start at any byte offset, so it is overwritten with memcpy and not through
        // an integer pointer.
        std::memcpy(&*at, &c.saved, sizeof(c.saved));
        // Starting each case from 20 makes a refused load visible: the value must still be 20
        // afterwards.
        DynamicObject::SetMaximumInterpolationValue(20);
        Core::MemoryFile damaged(bytes.data(), bytes.size());
        DynamicObject loaded{DynamicObject::ForLoading{}};
        EXPECT_EQ(loaded.Load(damaged), c.loads);
        EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), c.loads ? c.saved : 20);
    }

    // Nothing sets more than the limit.
    DynamicObject::SetMaximumInterpolationValue(INT32_MAX);
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), limit);
    DynamicObject::SetMaximumInterpolationValue(before);
}
