/*
 * Saves and loads the tree of actor, animations, frames and shapes, and looks up its entries by
 * index. Each list is stored as a 32-bit count followed by its entries, so loading has to read in
 * exactly the order of saving. Loading checks a count before allocating for it, and hooks each new
 * child into its parent before reading it, so a failed load leaves nothing unreachable. A frame
 * deletes its own shapes, while frames and animations are freed through the actor.
 */
#include "Collision_CollisionActor.h"

#include "Collision_Stream.h"

namespace Collision2D
{

namespace
{

// The size of a frame without shapes: three 4-byte counts make 12, which leaves 64 for the four
// rectangles, 16 each.
constexpr std::uint64_t kFrameRecordMinimumBytes = 76;
constexpr std::uint64_t kSegmentRecordBytes = 68;
constexpr std::uint64_t kCircleRecordBytes = 52;
constexpr std::uint64_t kHotSpotRecordBytes = 32;

// Save stands left of && so that it still runs after an earlier failure; the result only remembers
// that something failed.
template <class Shape>
bool SaveShapes(Core::File& file, const std::vector<Shape*>& shapes)
{
    bool ok = WriteValue(file, static_cast<std::int32_t>(shapes.size()));
    for (const Shape* shape : shapes)
        ok = shape->Save(file) && ok;
    return ok;
}

// Appends count new shapes and loads each; what was appended stays in the
// frame (and is freed with it) when a later read fails.
template <class Shape>
bool LoadShapes(Core::File& file, std::vector<Shape*>& shapes, std::uint64_t recordBytes)
{
    std::int32_t count = 0;
    if (!ReadValue(file, count) || !CountFits(file, count, recordBytes))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
    {
        Shape* shape = new Shape();
        shapes.push_back(shape);
        if (!shape->Load(file))
            return false;
    }
    return true;
}

} // namespace

CollisionFrame::~CollisionFrame()
{
    for (DynamicCollisionLineSegment* s : lineSegments)
        delete s;
    for (DynamicCollisionCircle* c : circles)
        delete c;
    for (DynamicCollisionHotSpot* h : hotSpots)
        delete h;
}

// Mirroring negates a coordinate and swaps the two ends, which keeps them in order: left 2 and
// right 10 become left -10 and right -2 in the horizontal flip. Without flips all four variants
// get the same rectangle, so a lookup by variant still finds one.
void CollisionFrame::SetBoundingRectangle(const MarrowRect& r, bool makeFlips)
{
    boundingRectangles[kNoFlip] = r;
    if (!makeFlips)
    {
        boundingRectangles[kHVFlip] = r;
        boundingRectangles[kHFlip] = r;
        boundingRectangles[kVFlip] = r;
        return;
    }
    boundingRectangles[kHVFlip] = MarrowRect(-r.bottom, -r.right, -r.left, -r.top);
    boundingRectangles[kHFlip] = MarrowRect(r.top, -r.right, -r.left, r.bottom);
    boundingRectangles[kVFlip] = MarrowRect(-r.bottom, r.left, r.right, -r.top);
}

void CollisionFrame::AddCollisionData(const Math::Point2D& a, const Math::Point2D& b, std::int32_t userId,
                                      bool makeFlips)
{
    lineSegments.push_back(new DynamicCollisionLineSegment(a, b, userId, makeFlips));
}

void CollisionFrame::AddCollisionData(const Math::Point2D& centre, float radius, std::int32_t userId, bool makeFlips)
{
    circles.push_back(new DynamicCollisionCircle(centre, radius, userId, makeFlips));
}

void CollisionFrame::AddCollisionData(const Math::Point2D& point, bool makeFlips)
{
    hotSpots.push_back(new DynamicCollisionHotSpot(point, makeFlips));
}

bool CollisionFrame::Save(Core::File& file) const
{
    bool ok = true;
    for (const MarrowRect& r : boundingRectangles)
        ok = r.Save(file) && ok;
    ok = SaveShapes(file, lineSegments) && ok;
    ok = SaveShapes(file, circles) && ok;
    return SaveShapes(file, hotSpots) && ok;
}

// Unlike Save, this stops at the first failure, because the position of whatever follows in the
// file is then unknown.
bool CollisionFrame::Load(Core::File& file)
{
    for (MarrowRect& r : boundingRectangles)
    {
        if (!r.Load(file))
            return false;
    }
    return LoadShapes(file, lineSegments, kSegmentRecordBytes) && LoadShapes(file, circles, kCircleRecordBytes) &&
           LoadShapes(file, hotSpots, kHotSpotRecordBytes);
}

CollisionFrame* CollisionAnimation::GetFrame(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size())
        return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

bool CollisionAnimation::Save(Core::File& file) const
{
    bool ok = WriteValue(file, static_cast<std::int32_t>(frames.size()));
    for (const CollisionFrame* frame : frames)
        ok = frame->Save(file) && ok;
    return ok;
}

bool CollisionAnimation::Load(Core::File& file)
{
    std::int32_t count = 0;
    // Frames vary in size, so this check uses the smallest one. A count can pass here and the load
    // still fail inside a later frame.
    if (!ReadValue(file, count) || !CountFits(file, count, kFrameRecordMinimumBytes))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
    {
        CollisionFrame* frame = new CollisionFrame();
        frames.push_back(frame);
        if (!frame->Load(file))
            return false;
    }
    return true;
}

CollisionAnimation* CollisionActor::GetAnimation(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= animations.size())
        return nullptr;
    return animations[static_cast<std::size_t>(index)];
}

CollisionFrame* CollisionActor::GetFrame(std::int32_t animation, std::int32_t frame) const
{
    const CollisionAnimation* found = GetAnimation(animation);
    return found != nullptr ? found->GetFrame(frame) : nullptr;
}

bool CollisionActor::Save(Core::File& file) const
{
    bool ok = WriteValue(file, static_cast<std::int32_t>(animations.size()));
    for (const CollisionAnimation* animation : animations)
        ok = animation->Save(file) && ok;
    return ok;
}

bool CollisionActor::Load(Core::File& file)
{
    std::int32_t count = 0;
    // An animation without frames is just its own 4-byte count, hence the 4.
    if (!ReadValue(file, count) || !CountFits(file, count, 4))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
    {
        CollisionAnimation* animation = new CollisionAnimation();
        animations.push_back(animation);
        if (!animation->Load(file))
            return false;
    }
    return true;
}

// Frames go first, as they are reached through the animation and its destructor does not delete
// them. Each frame may be listed only once in the whole actor, or it would be deleted twice.
// Clearing the list makes a second call harmless.
void CollisionActor::DestroyContents()
{
    for (CollisionAnimation* animation : animations)
    {
        for (CollisionFrame* frame : animation->frames)
            delete frame;
        delete animation;
    }
    animations.clear();
}

} // namespace Collision2D
