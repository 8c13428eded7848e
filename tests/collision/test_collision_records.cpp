// Hit records, collision frames and static shapes: buffers and their growth,
// flip variants, serial numbers and stream layouts.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionResults.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Core_File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace Collision2D;

// Checks hit results, collision frames, actors and static shapes through their public fields and
// through in-memory files. A Next call on the results hands out the pending slot past the count,
// and the matching Add call commits it, growing the buffer once the count reaches its size, so a
// pending slot remains. Stream tests save an object, load it into another and compare sizes and
// values, or damage the bytes and expect a refusal. Static shapes draw serial numbers from a
// counter per class that outlives a test, so it is reset before exact ids are checked.
TEST(CollisionResults, NewBuffersAndGrowth)
{
    CollisionResults results;
    EXPECT_EQ(results.boundingRectangles.size(), 5u);
    EXPECT_EQ(results.dynamicGeometries.size(), 5u);
    EXPECT_EQ(results.circles.size(), 5u);
    EXPECT_EQ(results.lineSegments.size(), 5u);
    EXPECT_EQ(results.tileMaps.size(), 20u);
    EXPECT_FALSE(results.HasHits());

    // The fifth add fills the initial five slots, so the buffer grows to 10 at once instead of
    // waiting for a sixth; the pending record needs a slot. The sixth add leaves the size alone.
    for (int i = 0; i < 5; ++i)
        results.AddCircle();
    EXPECT_EQ(results.buffer_Circles, 10);
    EXPECT_EQ(results.circles.size(), 10u);
    EXPECT_EQ(results.currentCirclesNumber, 5);
    results.AddCircle();
    EXPECT_EQ(results.buffer_Circles, 10);
    EXPECT_EQ(results.currentCirclesNumber, 6);
    EXPECT_TRUE(results.HasHits());

    // The twentieth static entry grows the entry buffer by the record's step.
    TMAP_C record;
    record.AddStaticEntry(7, 1, 2, 3, 4);
    EXPECT_EQ(record.currentStaticIdsNumber, 1u);
    EXPECT_EQ(record.staticEntries[0].id, 7);
    for (int i = 1; i < 20; ++i)
        record.AddStaticEntry(static_cast<std::uint8_t>(i), i, 0, 0, 0);
    EXPECT_EQ(record.buffer_StaticIds, 25u);
    EXPECT_EQ(record.staticEntries.size(), 25u);
    EXPECT_EQ(record.staticEntries[19].id, 19);
}

TEST(CollisionResults, ResetClearsCountsAndOwnShapeMarkers)
{
    CollisionResults results;
    // Until AddLineSegment runs, NextLineSegment keeps returning the same pending record, so these
    // three writes fill one record.
    results.NextLineSegment().myLineSegmentUserId[2] = 0;
    results.NextLineSegment().numberOfIntersectedPoints = 2;
    results.NextLineSegment().id = 1234;
    results.AddLineSegment();
    DGEO_C& geometry = results.NextDynamicGeometry();
    for (int i = 0; i < 3; ++i)
        geometry.AddLineSegment();
    geometry.lineSegments[3].myLineSegmentUserId[0] = 0; // pending entry, later discarded
    geometry.lineSegments[3].myLineSegmentUserId[1] = 0;
    // Three adds made index 3 the pending slot. Setting the count to zero leaves its values in
    // place, so Reset must also clean slots past the count.
    geometry.currentLineSegmentsNumber = 0;
    results.AddDynamicGeometry();
    results.NextTileMap().AddStaticEntry(1, 0, 0, 0, 0);
    results.AddTileMap();

    results.Reset();
    EXPECT_FALSE(results.HasHits());
    for (const LNS_C& record : results.lineSegments)
    {
        EXPECT_EQ(record.numberOfIntersectedPoints, 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(record.myLineSegmentUserId[k], kNoShapeUserId);
    }
    EXPECT_EQ(results.lineSegments[0].id, 1234); // ids are kept
    EXPECT_EQ(results.dynamicGeometries[0].currentLineSegmentsNumber, 0);
    EXPECT_EQ(results.dynamicGeometries[0].lineSegments[3].myLineSegmentUserId[0], kNoShapeUserId);
    EXPECT_EQ(results.dynamicGeometries[0].lineSegments[3].myLineSegmentUserId[1], 0); // only element 0
    EXPECT_EQ(results.tileMaps[0].currentStaticIdsNumber, 0u);
}

TEST(CollisionResults, SaveLoadRoundTripAndEmptySize)
{
    CollisionResults empty;
    Core::MemoryFile emptyFile;
    ASSERT_TRUE(empty.Save(emptyFile));
    // The arrays already hold 40 slots (four times 5, plus 20), but none is written: 48 bytes of
    // fixed fields are the whole stream.
    EXPECT_EQ(emptyFile.GetSize(), 48u);

    CollisionResults results;
    for (int i = 0; i < 6; ++i)
    {
        LNS_C& record = results.NextLineSegment();
        record.id = 3535 + i;
        record.userId = 9;
        record.numberOfIntersectedPoints = 1;
        record.contactPoint[0] = Math::Point2D(1.5f, -2.0f);
        results.AddLineSegment();
    }
    DGEO_C& geometry = results.NextDynamicGeometry();
    geometry.id = 9536;
    geometry.circles[0].userId = 4;
    geometry.AddCircle();
    results.AddDynamicGeometry();
    TMAP_C& map = results.NextTileMap();
    TMAP_DATA entry;
    entry.id = 3;
    entry.position = Math::Point2D(4, 5);
    map.AddNewEntry(entry);
    map.AddStaticEntry(2, 1, 1, 6, 0);
    results.AddTileMap();

    Core::MemoryFile file;
    ASSERT_TRUE(results.Save(file));
    CollisionResults loaded;
    ASSERT_TRUE(loaded.Load(file));
    // Load must stop exactly where Save stopped, or whatever follows the results in a larger file
    // would be read from the wrong place.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded.buffer_LineSegments, 10);
    EXPECT_EQ(loaded.currentLineSegmentsNumber, 6);
    EXPECT_EQ(loaded.lineSegments[5].id, 3540);
    EXPECT_EQ(loaded.lineSegments[5].contactPoint[0].x, 1.5f);
    EXPECT_EQ(loaded.lineSegments[5].owner, nullptr);
    EXPECT_EQ(loaded.dynamicGeometries[0].currentCirclesNumber, 1);
    EXPECT_EQ(loaded.dynamicGeometries[0].circles[0].userId, 4u);
    EXPECT_EQ(loaded.tileMaps[0].newEntries[0].position.y, 5.0f);
    EXPECT_EQ(loaded.tileMaps[0].staticEntries[0].collisionSide, 6);
}

TEST(CollisionResults, DamagedStreamFailsAndKeepsTheResults)
{
    CollisionResults results;
    results.AddCircle();
    Core::MemoryFile good;
    results.Save(good);
    const std::vector<std::uint8_t> bytes(good.GetData(), good.GetData() + good.GetSize());

    struct Case
    {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    };
    // Offsets of the first kind's size and count, then of a later kind's count.
    const Case cases[] = {
        {"count equal to size", 4, 5},
        {"negative count", 4, -1},
        {"size zero", 0, 0},
        {"huge size", 0, 0x7FFFFFFF},
    };
    // Each case overwrites one 32-bit field in a fresh copy, so the refusal comes from that field
    // alone. A count of 5 in a buffer of 5 is refused because the slot at the count must exist as
    // the pending one.
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.offset, &c.value, 4);
        Core::MemoryFile file(damaged.data(), damaged.size());
        CollisionResults target;
        // The target holds a segment beforehand, so the check after the load shows that a failed
        // Load neither clears nor half fills it.
        target.AddLineSegment();
        EXPECT_FALSE(target.Load(file)) << c.name;
        EXPECT_EQ(target.currentLineSegmentsNumber, 1) << c.name;
    }
    Core::MemoryFile truncated(bytes.data(), bytes.size() - 3);
    CollisionResults target;
    EXPECT_FALSE(target.Load(truncated));
}

TEST(CollisionResults, ClaimedSizesAreKeptWithoutHoldingThatManyRecords)
{
    constexpr std::int32_t kClaimed = 1 << 16;
    CollisionResults results;
    results.NextCircle().id = 7;
    results.AddCircle();
    results.AddDynamicGeometry();
    results.AddTileMap();
    // Only the size fields are raised, to 65536. The arrays behind them keep their few slots, so
    // the saved claim far exceeds the records present.
    results.buffer_Circles = kClaimed;
    results.buffer_DynamicGeometries = kClaimed;
    results.dynamicGeometries[0].buffer_LineSegments = kClaimed;
    results.tileMaps[0].buffer_NewIds = kClaimed;
    Core::MemoryFile saved;
    ASSERT_TRUE(results.Save(saved));

    CollisionResults loaded;
    ASSERT_TRUE(loaded.Load(saved));
    // One circle was stored, so two slots are enough: the record and the pending one. The claimed
    // size is kept as a number, not allocated.
    EXPECT_LE(loaded.circles.size(), 2u);
    EXPECT_LE(loaded.dynamicGeometries.size(), 2u);
    EXPECT_LE(loaded.dynamicGeometries[0].lineSegments.size(), 5u);
    EXPECT_LE(loaded.tileMaps[0].newEntries.size(), 20u);
    Core::MemoryFile resaved;
    ASSERT_TRUE(loaded.Save(resaved));
    ASSERT_EQ(resaved.GetSize(), saved.GetSize());
    EXPECT_EQ(std::memcmp(resaved.GetData(), saved.GetData(), saved.GetSize()), 0);

    // Ids 8 to 15 bring the count to 9, far below buffer_Circles, yet the small array has to grow
    // on the way. The size field alone therefore cannot decide when to grow.
    for (std::int32_t id = 8; id < 16; ++id)
    {
        loaded.NextCircle().id = id;
        loaded.AddCircle();
    }
    EXPECT_EQ(loaded.currentCirclesNumber, 9);
    EXPECT_EQ(loaded.buffer_Circles, kClaimed);
    EXPECT_EQ(loaded.circles[0].id, 7);
    EXPECT_EQ(loaded.circles[8].id, 15);
}

TEST(CollisionResults, CopyKeepsGrownArrays)
{
    CollisionResults results;
    for (int i = 0; i < 7; ++i)
        results.AddBoundingRectangle();
    // Seven adds left index 7 pending in a buffer of 10. This id is never committed, so the copy
    // has to carry uncommitted slots too.
    results.NextBoundingRectangle().id = 42;
    CollisionResults copy;
    copy = results;
    EXPECT_EQ(copy.boundingRectangles.size(), results.boundingRectangles.size());
    EXPECT_EQ(copy.buffer_BoundingRectangles, 10);
    EXPECT_EQ(copy.boundingRectangles[7].id, 42);
}

TEST(CollisionFrame, FlipVariants)
{
    CollisionFrame frame;
    // The arguments are top, left, right, bottom. A horizontal flip negates left and right and
    // swaps them, so right 550 becomes left -550; a vertical flip does the same to top and bottom,
    // so bottom -550 becomes top 550.
    frame.SetBoundingRectangle(MarrowRect(50, -50, 550, -550), true);
    const MarrowRect& h = frame.GetBoundingRectangle(kHFlip);
    EXPECT_EQ(h.top, 50);
    EXPECT_EQ(h.left, -550);
    EXPECT_EQ(h.right, 50);
    EXPECT_EQ(h.bottom, -550);
    const MarrowRect& v = frame.GetBoundingRectangle(kVFlip);
    EXPECT_EQ(v.top, 550);
    EXPECT_EQ(v.left, -50);
    EXPECT_EQ(v.right, 550);
    EXPECT_EQ(v.bottom, -50);

    frame.AddCollisionData(Math::Point2D(0, 0), Math::Point2D(10, 5), 1, true);
    const DynamicCollisionLineSegment& s = *frame.lineSegments[0];
    struct Case
    {
        FlipVariant variant;
        float ax, ay, bx, by;
    };
    // A flipped segment also swaps its ends: (0,0) to (10,5) mirrored horizontally runs from
    // (-10,5) to (0,0). Point A of one variant therefore corresponds to point B of the unflipped
    // one.
    const Case cases[] = {
        {kNoFlip, 0, 0, 10, 5}, {kHVFlip, -10, -5, 0, 0}, {kHFlip, -10, 5, 0, 0}, {kVFlip, 10, -5, 0, 0}};
    for (const Case& c : cases)
    {
        const Math::LineSegment2D& seg = s.Variant(c.variant);
        EXPECT_EQ(seg.pointA.x, c.ax) << c.variant;
        EXPECT_EQ(seg.pointA.y, c.ay) << c.variant;
        EXPECT_EQ(seg.pointB.x, c.bx) << c.variant;
        EXPECT_EQ(seg.pointB.y, c.by) << c.variant;
    }
    frame.AddCollisionData(Math::Point2D(3, 4), 2.0f, 5, true);
    EXPECT_EQ(frame.circles[0]->Variant(kHVFlip).center.x, -3);
    EXPECT_EQ(frame.circles[0]->Variant(kHVFlip).center.y, -4);
    EXPECT_EQ(frame.circles[0]->Variant(kHFlip).center.y, 4);
    frame.AddCollisionData(Math::Point2D(3, 4), true);
    EXPECT_EQ(frame.hotSpots[0]->Variant(kVFlip).y, -4);
    EXPECT_EQ(frame.hotSpots[0]->Variant(kVFlip).x, 3);

    CollisionFrame plain;
    plain.SetBoundingRectangle(MarrowRect(50, -50, 550, -550), false);
    plain.AddCollisionData(Math::Point2D(0, 0), Math::Point2D(10, 5), 1, false);
    // A frame built without flips still answers for the flipped variants, with the unflipped
    // values, so callers need no special case.
    for (FlipVariant variant : {kHVFlip, kHFlip, kVFlip})
    {
        EXPECT_EQ(plain.GetBoundingRectangle(variant).left, -50);
        EXPECT_EQ(plain.lineSegments[0]->Variant(variant).pointB.x, 10);
    }
}

TEST(CollisionActor, SaveLoadRoundTrip)
{
    CollisionFrame empty;
    empty.SetBoundingRectangle(MarrowRect(1, 2, 3, 4), true);
    Core::MemoryFile frameFile;
    empty.Save(frameFile);
    // Four rectangle variants of 16 bytes make 64, and three empty list counts of 4 bytes add 12.
    EXPECT_EQ(frameFile.GetSize(), 76u);

    CollisionActor none;
    Core::MemoryFile noneFile;
    none.Save(noneFile);
    EXPECT_EQ(noneFile.GetSize(), 4u);

    CollisionActor actor;
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(MarrowRect(50, -50, 50, -50), true);
    frame->AddCollisionData(Math::Point2D(-5, 0), Math::Point2D(5, 0), 1, true);
    frame->AddCollisionData(Math::Point2D(0, 2), 3.0f, -1, true);
    frame->AddCollisionData(Math::Point2D(1, 1), true);
    animation->AddCollisionFrame(frame);
    actor.AddCollisionAnimation(animation);
    Core::MemoryFile file;
    ASSERT_TRUE(actor.Save(file));
    // The terms are the animation count, the frame count, four rectangles, then a count and one
    // item per list. A segment is a 4-byte user id plus four variants of 16, a circle 4 plus four
    // of 12, a hot spot four of 8 without a user id.
    EXPECT_EQ(file.GetSize(), 4u + 4u + 64u + 4u + 68u + 4u + 52u + 4u + 32u);

    CollisionActor loaded;
    ASSERT_TRUE(loaded.Load(file));
    const CollisionFrame* back = loaded.GetFrame(0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->lineSegments[0]->userId, 1);
    // Mirroring (-5,0) to (5,0) negates x and swaps the ends, so point A is again at -5; negation
    // alone would give 5.
    EXPECT_EQ(back->lineSegments[0]->Variant(kHFlip).pointA.x, -5);
    EXPECT_EQ(back->circles[0]->userId, -1);
    EXPECT_EQ(back->circles[0]->Variant(kVFlip).center.y, -2);
    EXPECT_EQ(back->hotSpots[0]->Variant(kHVFlip).x, -1);
    EXPECT_EQ(loaded.GetFrame(0, 1), nullptr);
    EXPECT_EQ(loaded.GetFrame(-1, 0), nullptr);

    // A count beyond the data fails without allocating for it.
    const std::int32_t bogus = 1 << 30;
    Core::MemoryFile damaged(&bogus, 4);
    CollisionActor target;
    EXPECT_FALSE(target.Load(damaged));
    EXPECT_TRUE(target.animations.empty());

    // Load built its own animations and frames, so each actor clears its own set; back points into
    // the loaded one.
    loaded.DestroyContents();
    actor.DestroyContents();
}

// Null frames and animations are not added: an object given the actor, the
// actor's record and its clearing read every entry as one.
TEST(CollisionActor, NullFramesAndAnimationsAreNotAdded)
{
    CollisionActor actor;
    auto* animation = new CollisionAnimation();
    animation->AddCollisionFrame(nullptr);
    actor.AddCollisionAnimation(animation);
    actor.AddCollisionAnimation(nullptr);
    EXPECT_TRUE(animation->frames.empty());
    EXPECT_EQ(actor.animations.size(), 1u);
    DynamicObject object;
    // Animation 0 exists but is empty, so looking up its frame 0 has to cope with a list that has
    // no entries.
    object.AddCollisionData(&actor, 0, 0);
    Core::MemoryFile file;
    EXPECT_TRUE(actor.Save(file));
    actor.DestroyContents();
}

TEST(StaticShapes, SerialIdsCopiesAndRecords)
{
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    StaticCollisionCircle circle;
    StaticCollisionLineSegment segment;
    EXPECT_EQ(circle.GetId(), 1);
    EXPECT_EQ(segment.GetId(), 1);
    EXPECT_EQ(circle.type, kTypeStaticCircle);
    EXPECT_EQ(segment.type, kTypeStaticLineSegment);

    circle.SetCircle(new Math::Circle2D(Math::Point2D(1, 2), 3));
    circle.SetZCollision(4);
    circle.SetUserId(77);
    circle.tested = 1;
    {
        // Copy construction and Clone each draw a new serial number: circle has 1, source 2 and
        // copy 3. Deleting the source before the checks shows that the copy has its own Circle2D
        // instead of sharing the pointer.
        auto* source = new StaticCollisionCircle(circle);
        StaticCollisionCircle* copy = source->Clone();
        delete source;
        EXPECT_EQ(copy->GetId(), 3);
        EXPECT_EQ(copy->GetZCollision(), 4);
        EXPECT_EQ(copy->GetUserId(), 77);
        EXPECT_EQ(copy->tested, 1);
        EXPECT_EQ(copy->GetCircle()->radius, 3.0f);
        delete copy;
    }

    Core::MemoryFile circleFile;
    ASSERT_TRUE(circle.Save(circleFile));
    EXPECT_EQ(circleFile.GetSize(), 30u);
    segment.SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(5, 5)));
    Core::MemoryFile segmentFile;
    ASSERT_TRUE(segment.Save(segmentFile));
    EXPECT_EQ(segmentFile.GetSize(), 34u);

    // Loading restores the serial id and the class counter of the save.
    StaticCollisionCircle::ResetIdCounter();
    // Construction after the reset takes id 1 and moves the counter to 2. Load then sets it to 4,
    // its value at the save, when ids 1 to 3 were drawn.
    StaticCollisionCircle loaded;
    ASSERT_TRUE(loaded.Load(circleFile));
    EXPECT_EQ(loaded.GetId(), 1);
    EXPECT_EQ(StaticCollisionCircle::GetIdCounter(), 4);
    EXPECT_EQ(loaded.GetCircle()->center.y, 2.0f);
    EXPECT_EQ(loaded.GetUserId(), 77);
    EXPECT_EQ(loaded.owner, nullptr);
}

// A saved game can hand back a class counter at the top of its range: the
// next shapes take it and then wrap, as the stored 32 bits would.
TEST(StaticShapes, ACounterReadAtTheTopOfItsRangeWraps)
{
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionCircle circle;
    Core::MemoryFile before;
    ASSERT_TRUE(circle.Save(before));
    // This leaves the first circle unchanged but moves the class counter from 2 to 3, so the two
    // saves differ only in the counter.
    StaticCollisionCircle another;
    Core::MemoryFile after;
    ASSERT_TRUE(circle.Save(after));
    ASSERT_EQ(before.GetSize(), after.GetSize());
    std::size_t counterAt = 0;
    // The first differing byte marks the start of the counter, given that its low byte is stored
    // first, as on x86.
    while (counterAt < before.GetSize() && before.GetData()[counterAt] == after.GetData()[counterAt])
        ++counterAt;
    ASSERT_LE(counterAt + 4, before.GetSize());

    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    std::memcpy(before.GetData() + counterAt, &top, sizeof top);
    StaticCollisionCircle loaded;
    ASSERT_TRUE(loaded.Load(before));
    EXPECT_EQ(StaticCollisionCircle::GetIdCounter(), top);
    // This shape takes 2147483647 and the next one gets -2147483648. Signed overflow is undefined
    // in C++, so the counter cannot rely on a plain signed increment to wrap.
    StaticCollisionCircle last;
    StaticCollisionCircle wrapped;
    EXPECT_EQ(last.GetId(), top);
    EXPECT_EQ(wrapped.GetId(), std::numeric_limits<std::int32_t>::min());
    // The counter belongs to the class, so it is put back for shapes created later in the same
    // process.
    StaticCollisionCircle::ResetIdCounter();
}
