/*
 * Carries one moving object's collision state through a step. An actor is attached first, which
 * sizes the world shape lists; then the frame, flips and poses are set, and UpdateMotion derives
 * the motion between the old and current pose, splits it into sub-steps and places the frame's
 * shapes at both poses. UpdateOldState then makes the current pose the start of the next step,
 * while ResetMotion also drops the motion itself. The local lists hold pointers to shapes of the
 * actor, so they depend on its lifetime, whereas the world lists are the object's own copies. Save
 * and Load must keep the same field order, and the sub-step maximum they carry is shared by the
 * whole process.
 */
#include "Collision_DynamicObject.h"

#include "Collision_Stream.h"
#include "Core_ProcessValue.h"
#include "Math_Matrix3x3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Collision2D
{

namespace
{
// Shared by every object; each record carries it, and the last one read
// sets it.
Core::ProcessValue<std::int32_t> maximumInterpolationValue("Collision2D::DynamicObject maximum interpolation value",
                                                           20);

// Largest candidate capacity a saved object may claim: far beyond the
// objects a layer can name, small enough to refuse damaged data.
constexpr std::int32_t kMaximumLoadedCandidates = 1 << 16;
// Bounds each of the three local shape counts in a record. Load allocates one null pointer per
// counted shape and the record holds no shape data behind the count, so a damaged count would
// otherwise turn straight into a huge allocation.
constexpr std::int32_t kMaximumLoadedLocalShapes = 1 << 16;
} // namespace

std::int32_t DynamicObject::GetMaximumInterpolationValue()
{
    return maximumInterpolationValue;
}

void DynamicObject::SetMaximumInterpolationValue(std::int32_t value)
{
    // Caps from above only: 50000 is stored as 10000, while 0 or a negative value is stored as
    // given. UpdateMotion copes with those by raising its sub-step count to at least 1.
    maximumInterpolationValue = std::min(value, InterpolationValueLimit);
}

// The five slots must agree with candidateCapacity, whose initial value is also 5.
DynamicObject::DynamicObject() : candidates(5)
{
    type = kTypeDynamicObject;
}

// Used for the scratch object in Load. The type stays unset here because Load copies the scratch
// object's type into its target after reading.
DynamicObject::DynamicObject(ForLoading) : candidates(5)
{
    type = kTypeUnset;
}

// The copy takes over pose, motion and settings, but not everything: its hits start fresh, its
// local shape lists are empty and staticSweep is null. World shapes and their rectangles are
// rebuilt from the actor in the body instead of being copied.
DynamicObject::DynamicObject(const DynamicObject& other)
    : MainCollisionObject(other),
      z(other.z),
      moving(other.moving),
      updateOnIdle(other.updateOnIdle),
      collisionType(other.collisionType),
      subStepCount(other.subStepCount),
      collisionThickness(other.collisionThickness),
      oldPosition(other.oldPosition),
      velocity(other.velocity),
      oldOrientation(other.oldOrientation),
      angularDelta(other.angularDelta),
      position(other.position),
      orientation(other.orientation),
      offset(other.offset),
      subStepPosition(other.subStepPosition),
      firstColumn(other.firstColumn),
      lastColumn(other.lastColumn),
      firstRow(other.firstRow),
      lastRow(other.lastRow),
      candidateCount(other.candidateCount),
      subStepDisplacement(other.subStepDisplacement),
      subStepRotation(other.subStepRotation),
      sparePoint(other.sparePoint),
      spareAngle(other.spareAngle),
      candidates(other.candidates),
      candidateCapacity(other.candidateCapacity),
      boundingRectangleCheckingTileMap(other.boundingRectangleCheckingTileMap)
{
    type = kTypeDynamicObject;
    // The copy does not inherit the index of the original; it holds 0 until it is given its own.
    index = 0;
    std::memcpy(canCollid, other.canCollid, 255);
    // Both objects then share the same actor. Frame 0 of animation 0 only gives the copy a
    // starting frame; the real selection is copied just below, and the next UpdateMotion looks the
    // frame up by it.
    if (other.actor != nullptr)
        AddCollisionData(other.actor, 0, 0);
    animationIndex = other.animationIndex;
    frameIndex = other.frameIndex;
    horizontalFlip = other.horizontalFlip;
    verticalFlip = other.verticalFlip;
}

DynamicObject::~DynamicObject()
{
    // The actor is only let go of here, not deleted, so its lifetime is managed elsewhere.
    Clear();
}

DynamicObject* DynamicObject::Clone() const
{
    // The caller owns the returned object and has to delete it.
    return new DynamicObject(*this);
}

void DynamicObject::Clear()
{
    // Back to the fresh object's five free slots: the array must always have
    // room for one more candidate than it counts.
    candidates.assign(5, 0);
    // Assigning five entries keeps the memory of a list that had grown larger; this asks for it to
    // be given back.
    candidates.shrink_to_fit();
    // The capacity is tracked by hand, so it has to follow the size of the array whenever that is
    // reset.
    candidateCapacity = 5;
    candidateCount = 0;
    // The local lists keep their entries, but PlaceShapes stops at the shorter of the local and
    // world lists, so with empty world lists it reads none of them.
    ClearWorldShapes();
    actor = nullptr;
    currentFrame = nullptr;
}

// ------------------------------------------------------------ attaching shapes

void DynamicObject::AddCollisionData(CollisionActor* newActor, std::int32_t animation, std::int32_t frame)
{
    // The animation and frame passed in choose the starting frame only. animationIndex and
    // frameIndex are not changed, so the next UpdateMotion goes back to the frame they select.
    actor = newActor;
    currentFrame = actor != nullptr ? actor->GetFrame(animation, frame) : nullptr;
    if (currentFrame != nullptr)
    {
        // Until the first UpdateMotion these rectangles are the unflipped one in the frame's own
        // coordinates, not yet moved to the object's pose. Without a frame they keep their
        // previous values.
        const MarrowRect& r = currentFrame->GetBoundingRectangle(kNoFlip);
        oldBoundingRectangle = r;
        currentBoundingRectangle = r;
        sweptBoundingRectangle = r;
        subStepBoundingRectangle = r;
    }
    SizeWorldShapes();
}

namespace
{

// The frame of the actor with the longest list of one kind (the first of
// equals), or null when the actor has no frame.
template <class Entry>
const CollisionFrame* RichestFrame(const CollisionActor& actor, std::vector<Entry*> CollisionFrame::*list)
{
    const CollisionFrame* richest = nullptr;
    for (const CollisionAnimation* animation : actor.animations)
    {
        for (const CollisionFrame* frame : animation->frames)
        {
            // The strict comparison keeps the first of equals: list sizes 2, 4, 4 give the second
            // frame. The null test lets a first frame with an empty list count, so the result can
            // be a frame without any shape of this kind.
            if (richest == nullptr || (frame->*list).size() > (richest->*list).size())
                richest = frame;
        }
    }
    return richest;
}

// Appends a copy of every entry's plain (unflipped) shape to the three world
// lists of its kind.
template <class Entry, class Shape>
void CopyPlainShapes(const std::vector<Entry*>& entries, std::unique_ptr<Shape> Entry::*plain,
                     Core::PooledVector<Shape>& old, Core::PooledVector<Shape>& current,
                     Core::PooledVector<Shape>& subStep)
{
    // The three lists grow together and so have the same length; PlaceShapes relies on this when
    // it checks only the old list before writing to the current one too. Every entry must have its
    // plain shape, as the pointer is dereferenced unchecked.
    for (const Entry* entry : entries)
    {
        const Shape& shape = *(entry->*plain);
        old.push_back(shape);
        current.push_back(shape);
        subStep.push_back(shape);
    }
}

} // namespace

void DynamicObject::ClearWorldShapes()
{
    oldLineSegments.clear();
    currentLineSegments.clear();
    subStepLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    subStepCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    subStepHotSpots.clear();
}

// The world lists hold as many entries as the actor's richest frame of each
// kind, copies of that frame's plain shapes, so that a step never allocates.
// They are rebuilt rather than appended to, so that attaching an actor again
// (a loaded sprite does) does not pile up entries.
void DynamicObject::SizeWorldShapes()
{
    ClearWorldShapes();
    if (actor == nullptr)
        return;
    // Each kind looks for its own richest frame, so the lists may come from different frames. If
    // one frame has 4 segments and no circles and another has 1 segment and 3 circles, the object
    // gets room for 4 segments and 3 circles.
    if (const CollisionFrame* frame = RichestFrame(*actor, &CollisionFrame::lineSegments))
        CopyPlainShapes(frame->lineSegments, &DynamicCollisionLineSegment::lineSegmentNoFlip, oldLineSegments,
                        currentLineSegments, subStepLineSegments);
    if (const CollisionFrame* frame = RichestFrame(*actor, &CollisionFrame::circles))
        CopyPlainShapes(frame->circles, &DynamicCollisionCircle::circleNoFlip, oldCircles, currentCircles,
                        subStepCircles);
    if (const CollisionFrame* frame = RichestFrame(*actor, &CollisionFrame::hotSpots))
        CopyPlainShapes(frame->hotSpots, &DynamicCollisionHotSpot::hotSpotNoFlip, oldHotSpots, currentHotSpots,
                        subStepHotSpots);
}

void DynamicObject::SetCollisionActor(CollisionActor* newActor, std::int32_t animation, std::int32_t frame)
{
    ClearWorldShapes();
    // The local entries point into the previous actor, and PlaceShapes also reads entries beyond
    // the current frame's count. They must go before the actor is exchanged; AddCollisionData by
    // itself leaves them in place.
    localLineSegments.clear();
    localCircles.clear();
    localHotSpots.clear();
    AddCollisionData(newActor, animation, frame);
}

void DynamicObject::SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, std::uint8_t hFlip,
                                             std::uint8_t vFlip)
{
    // Only the selection is recorded. The frame pointer, the flip variant and the placed shapes
    // change at the next UpdateMotion.
    animationIndex = animation;
    frameIndex = frame;
    horizontalFlip = hFlip;
    verticalFlip = vFlip;
}

// ------------------------------------------------------------ setters

void DynamicObject::SetOffset(const Math::Vector2D& o)
{
    // The stored position is the one given to SetPosition minus the offset, so this keeps their
    // sum fixed and must run before the offset is replaced. SetPosition with x = 10 and offset 2
    // stores 8; changing the offset to 5 gives 8 + 2 - 5 = 5, and 5 + 5 is still 10. oldPosition
    // is not rebased.
    position = position + offset - o;
    offset = o;
}

std::int32_t DynamicObject::SetCanCollid(std::int32_t level, std::uint8_t flag)
{
    // The mask wraps any level into the table: 256 becomes 0 and -1 becomes 255. The wrapped level
    // is returned so that the caller learns which entry was set.
    canCollid[level & 255] = flag;
    return level & 255;
}

Math::Point2D DynamicObject::GetCurrentHotSpot(std::int32_t hotSpot) const
{
    // The index wraps like a level does. One beyond the list yields the origin, which a caller
    // cannot tell apart from a hot spot that really lies there.
    const std::size_t i = static_cast<std::size_t>(hotSpot & 255);
    if (i < currentHotSpots.size())
        return currentHotSpots[i];
    return Math::Point2D(0.0f, 0.0f);
}

// ------------------------------------------------------------ the step

void DynamicObject::UpdateMotion()
{
    // Without a frame the object hits nothing this step: hits kept from an
    // earlier step (or read from a file) would name partners that may be
    // gone since.
    results.Reset();
    // The frame is looked up anew each step, so a changed selection takes effect here. When there
    // is none, IsActive reports false and the motion values and rectangles below keep what the
    // last active step left.
    currentFrame = actor != nullptr ? actor->GetFrame(animationIndex, frameIndex) : nullptr;
    if (currentFrame == nullptr)
        return;

    // The comparison is exact, so the smallest change counts as motion. Writing the orientation
    // test as a negated equality makes a NaN angle count as moving as well.
    moving = (oldPosition != position || !(oldOrientation == orientation)) ? 1 : 0;
    velocity = position - oldPosition;
    angularDelta = orientation - oldOrientation;

    // Aims at one sub-step per unit of distance or per unit of angle, whichever needs more; the
    // added half makes the later truncation round to nearest. A velocity of (3, 4) without
    // rotation has length 5, so linear is 5.5, angular is 0.5 and n becomes 5. A length of 30 with
    // the maximum at 20 gives 20, and a length of 0.2 gives 0.7 and leaves n at 1.
    const float angular = std::fabs(angularDelta) + 0.5f;
    const float linear = velocity.GetLength() + 0.5f;
    const float m = linear > angular ? linear : angular;
    // Compared in floating point first so that a huge or NaN motion cannot
    // overflow the integer conversion.
    std::int32_t n = 1;
    if (m >= static_cast<float>(maximumInterpolationValue))
        n = maximumInterpolationValue;
    else if (m >= 1.0f)
        n = static_cast<std::int32_t>(m);
    // A maximum of 0 or less passes the first branch above and would end up in n. At least one
    // sub-step is needed, since the division below uses n.
    if (n < 1)
        n = 1;
    subStepCount = n;
    const float s = 1.0f / static_cast<float>(n);
    // The n equal parts add up to the whole motion again: (3, 4) in 5 sub-steps gives (0.6, 0.8)
    // for each.
    subStepDisplacement = velocity * s;
    subStepRotation = angularDelta * s;

    const std::size_t segmentCount = currentFrame->lineSegments.size();
    const std::size_t circleCount = currentFrame->circles.size();
    const std::size_t hotSpotCount = currentFrame->hotSpots.size();
    // The lists grow but do not shrink, so after a switch to a frame with fewer shapes the entries
    // past its count still point at shapes of an earlier frame. Readers have to take the count
    // from the current frame, not from the list's size.
    if (localLineSegments.size() < segmentCount)
        localLineSegments.resize(segmentCount, nullptr);
    if (localCircles.size() < circleCount)
        localCircles.resize(circleCount, nullptr);
    if (localHotSpots.size() < hotSpotCount)
        localHotSpots.resize(hotSpotCount, nullptr);

    // The flips only choose which prepared variant to point at; no shape is mirrored or copied
    // here.
    const FlipVariant variant = SelectFlipVariant(horizontalFlip, verticalFlip);
    for (std::size_t i = 0; i < segmentCount; ++i)
        localLineSegments[i] = &currentFrame->lineSegments[i]->Variant(variant);
    for (std::size_t i = 0; i < circleCount; ++i)
        localCircles[i] = &currentFrame->circles[i]->Variant(variant);
    for (std::size_t i = 0; i < hotSpotCount; ++i)
        localHotSpots[i] = &currentFrame->hotSpots[i]->Variant(variant);
    boundingRectangle = currentFrame->GetBoundingRectangle(variant);

    // Both rectangles start from the same local one, so they differ only by the pose. Their union
    // then stands for the whole step.
    TransformRectangle(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation);
    TransformRectangle(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    UniteRectangles(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);

    // Has to come after the motion and the local pointers are set, because it reads velocity and
    // angularDelta as well as the local lists.
    PlaceShapes();
    // Forgets the partners of the previous step by count alone; the array keeps its size and
    // capacity for reuse.
    candidateCount = 0;
}

// Places every local entry at both poses, stale entries included. Entries
// without a target (placeholders of a loaded object) are skipped, and no
// entry beyond the world lists is written.
void DynamicObject::PlaceShapes()
{
    // world = R(a) (p - offset) + P + offset, with R computed once per pose.
    const Poses::Pose oldPose(oldOrientation, Math::Vector2D(0.0f, 0.0f));
    // The poses carry a zero translation, so Apply only rotates. Position and offset are added in
    // the two functions below.
    const Poses::Pose currentPose(orientation, Math::Vector2D(0.0f, 0.0f));
    const auto placeOld = [&](const Math::Point2D& p) {
        // The offset is the pivot: a point equal to it lands on position + offset at any angle.
        // With offset (1, 0) and position (9, 0), the point (3, 0) is (2, 0) from the pivot; half
        // a turn makes that (-2, 0), and adding 9 and 1 gives (8, 0).
        return Math::Point2D(oldPose.Apply(p - offset) + oldPosition + offset);
    };
    const auto placeCurrent = [&](const Math::Point2D& p) {
        return Math::Point2D(currentPose.Apply(p - offset) + position + offset);
    };

    // The local list can be longer than the world list, for instance after a load whose counts do
    // not match the attached actor.
    const std::size_t segments = std::min(localLineSegments.size(), oldLineSegments.size());
    for (std::size_t i = 0; i < segments; ++i)
    {
        const Math::LineSegment2D* local = localLineSegments[i];
        if (local == nullptr)
            continue;
        oldLineSegments[i].pointA = placeOld(local->pointA);
        oldLineSegments[i].pointB = placeOld(local->pointB);
        currentLineSegments[i].pointA = placeCurrent(local->pointA);
        currentLineSegments[i].pointB = placeCurrent(local->pointB);
    }
    const std::size_t circles = std::min(localCircles.size(), oldCircles.size());
    for (std::size_t i = 0; i < circles; ++i)
    {
        const Math::Circle2D* local = localCircles[i];
        if (local == nullptr)
            continue;
        oldCircles[i].center = placeOld(local->center);
        // A pose turns and moves but does not scale, so the radius carries over unchanged.
        oldCircles[i].radius = local->radius;
        currentCircles[i].center = placeCurrent(local->center);
        currentCircles[i].radius = local->radius;
    }
    // Current hot spots are placed at the old pose moved by the step's motion.
    const Poses::Pose movedPose(oldOrientation + angularDelta, Math::Vector2D(0.0f, 0.0f));
    // UpdateMotion has just derived velocity and angularDelta from the two poses, so this equals
    // the current pose up to rounding. It is the same sum that TransformPointAtTime forms at t =
    // 1.
    const Math::Point2D movedPosition = oldPosition + velocity;
    const std::size_t hotSpots = std::min(localHotSpots.size(), oldHotSpots.size());
    for (std::size_t i = 0; i < hotSpots; ++i)
    {
        const Math::Point2D* local = localHotSpots[i];
        if (local == nullptr)
            continue;
        oldHotSpots[i] = placeOld(*local);
        currentHotSpots[i] = Math::Point2D(movedPose.Apply(*local - offset) + movedPosition + offset);
    }
}

void DynamicObject::UpdateOldState()
{
    // Call this once the step no longer needs the old pose: the next UpdateMotion measures its
    // motion from here. velocity and angularDelta stay as they were until then.
    oldPosition = position;
    oldOrientation = orientation;
}

void DynamicObject::ResetMotion()
{
    // With equal poses the next UpdateMotion finds no motion unless a new pose is set first, which
    // suits an object that is put somewhere rather than moved there.
    oldPosition = position;
    oldOrientation = orientation;
    // Only the current rectangle is refreshed. The swept rectangle, the sub-step count and the
    // placed shapes wait for the next UpdateMotion.
    if (currentFrame != nullptr)
        TransformRectangle(currentFrame->GetBoundingRectangle(kNoFlip), currentBoundingRectangle, position.x,
                           position.y, orientation);
    // With both motion values at zero, TransformPointAtTime returns the same place for every t.
    velocity = Math::Vector2D(0.0f, 0.0f);
    angularDelta = 0.0f;
}

// ------------------------------------------------------------ save and load

bool DynamicObject::Save(Core::File& file) const
{
    // Each write stands before "&& ok", so the remaining fields are still written after a failure
    // and the result only remembers that one occurred. Any change of order or type here must be
    // made in Load too.
    bool ok = MainCollisionObject::Save(file);
    ok = WriteValue(file, animationIndex) && ok;
    ok = WriteValue(file, frameIndex) && ok;
    ok = WriteValue(file, maximumInterpolationValue.Variable()) && ok;
    ok = WriteValue(file, index) && ok;
    ok = WriteValue(file, z) && ok;
    ok = WriteVector(file, oldPosition) && ok;
    ok = WriteVector(file, position) && ok;
    ok = WriteVector(file, subStepPosition) && ok;
    ok = WriteValue(file, oldOrientation) && ok;
    ok = WriteValue(file, orientation) && ok;
    ok = WriteVector(file, sparePoint) && ok;
    ok = WriteValue(file, spareAngle) && ok;
    ok = WriteVector(file, velocity) && ok;
    ok = WriteValue(file, angularDelta) && ok;
    ok = WriteVector(file, subStepDisplacement) && ok;
    ok = WriteValue(file, subStepRotation) && ok;
    ok = WriteValue(file, updateOnIdle) && ok;
    // Only the number of local shapes is saved. The entries are pointers into the actor and would
    // mean nothing in another run.
    ok = WriteValue(file, static_cast<std::int32_t>(localLineSegments.size())) && ok;
    ok = WriteValue(file, static_cast<std::int32_t>(localCircles.size())) && ok;
    ok = WriteValue(file, static_cast<std::int32_t>(localHotSpots.size())) && ok;
    ok = boundingRectangle.Save(file) && ok;
    ok = WriteValue(file, horizontalFlip) && ok;
    ok = WriteValue(file, verticalFlip) && ok;
    ok = WriteValue(file, moving) && ok;
    ok = WriteValue(file, subStepCount) && ok;
    ok = file.Write(canCollid, 255) && ok;
    ok = WriteValue(file, firstColumn) && ok;
    ok = WriteValue(file, lastColumn) && ok;
    ok = WriteValue(file, firstRow) && ok;
    ok = WriteValue(file, lastRow) && ok;
    ok = WriteValue(file, candidateCapacity) && ok;
    ok = WriteValue(file, candidateCount) && ok;
    // Only the used candidates follow, not the whole capacity; Load fills the unused slots with 0.
    for (std::int32_t i = 0; i < candidateCount; ++i)
        ok = WriteValue(file, candidates[static_cast<std::size_t>(i)]) && ok;
    ok = WriteValue(file, collisionType) && ok;
    ok = WriteValue(file, collisionThickness) && ok;
    ok = results.Save(file) && ok;
    return WriteValue(file, boundingRectangleCheckingTileMap) && ok;
}

bool DynamicObject::Load(Core::File& file)
{
    // Read into a scratch object so that a damaged record changes nothing.
    DynamicObject loaded{ForLoading{}};
    // Kept in a local variable because the real maximum is shared by all objects: a record that
    // fails further on must not have changed it.
    std::int32_t interpolation = 0;
    std::int32_t segmentCount = 0, circleCount = 0, hotSpotCount = 0;
    // The chain stops at the first failed read, and its order mirrors Save field by field. The
    // shape counts are checked only after the chain, so nothing may be sized from them before
    // that.
    if (!loaded.MainCollisionObject::Load(file) || !ReadValue(file, loaded.animationIndex) ||
        !ReadValue(file, loaded.frameIndex) || !ReadValue(file, interpolation) || !ReadValue(file, loaded.index) ||
        !ReadValue(file, loaded.z) || !ReadVector(file, loaded.oldPosition) || !ReadVector(file, loaded.position) ||
        !ReadVector(file, loaded.subStepPosition) || !ReadValue(file, loaded.oldOrientation) ||
        !ReadValue(file, loaded.orientation) || !ReadVector(file, loaded.sparePoint) ||
        !ReadValue(file, loaded.spareAngle) || !ReadVector(file, loaded.velocity) ||
        !ReadValue(file, loaded.angularDelta) || !ReadVector(file, loaded.subStepDisplacement) ||
        !ReadValue(file, loaded.subStepRotation) || !ReadValue(file, loaded.updateOnIdle) ||
        !ReadValue(file, segmentCount) || !ReadValue(file, circleCount) || !ReadValue(file, hotSpotCount) ||
        !loaded.boundingRectangle.Load(file) || !ReadValue(file, loaded.horizontalFlip) ||
        !ReadValue(file, loaded.verticalFlip) || !ReadValue(file, loaded.moving) ||
        !ReadValue(file, loaded.subStepCount) || !file.Read(loaded.canCollid, 255) ||
        !ReadValue(file, loaded.firstColumn) || !ReadValue(file, loaded.lastColumn) ||
        !ReadValue(file, loaded.firstRow) || !ReadValue(file, loaded.lastRow) ||
        !ReadValue(file, loaded.candidateCapacity) || !ReadValue(file, loaded.candidateCount))
        return false;

    const auto localCountValid = [](std::int32_t count) { return count >= 0 && count <= kMaximumLoadedLocalShapes; };
    // These values could be read but still make no sense. The candidate count must stay below the
    // capacity, not equal to it, to keep a slot free: with capacity 5 a count of 4 is accepted and
    // 5 is refused.
    if (interpolation < 1 || interpolation > InterpolationValueLimit || !localCountValid(segmentCount) || !localCountValid(circleCount) ||
        !localCountValid(hotSpotCount) || loaded.candidateCapacity < 1 ||
        loaded.candidateCapacity > kMaximumLoadedCandidates || loaded.candidateCount < 0 ||
        loaded.candidateCount >= loaded.candidateCapacity || !CountFits(file, loaded.candidateCount, 4))
    {
        // The reads themselves succeeded, so the file has to be told that its content is bad.
        file.SetReadError();
        return false;
    }
    // Sized by the capacity rather than the count, so that the array and candidateCapacity agree
    // after the commit.
    loaded.candidates.assign(static_cast<std::size_t>(loaded.candidateCapacity), 0);
    for (std::int32_t i = 0; i < loaded.candidateCount; ++i)
    {
        if (!ReadValue(file, loaded.candidates[static_cast<std::size_t>(i)]))
            return false;
    }
    if (!ReadValue(file, loaded.collisionType) || !ReadValue(file, loaded.collisionThickness) ||
        !loaded.results.Load(file) || !ReadValue(file, loaded.boundingRectangleCheckingTileMap))
        return false;

    // Commit. Placeholders point at no shape until UpdateMotion repoints them.
    type = loaded.type;
    // The link to an owner is cleared, not restored. actor, currentFrame, offset and the world
    // shapes are not touched by the commit and keep what this object had before.
    owner = nullptr;
    animationIndex = loaded.animationIndex;
    frameIndex = loaded.frameIndex;
    // Assigned without the setter, since the range 1 to InterpolationValueLimit was already
    // checked above.
    maximumInterpolationValue = interpolation;
    index = loaded.index;
    z = loaded.z;
    oldPosition = loaded.oldPosition;
    position = loaded.position;
    subStepPosition = loaded.subStepPosition;
    oldOrientation = loaded.oldOrientation;
    orientation = loaded.orientation;
    sparePoint = loaded.sparePoint;
    spareAngle = loaded.spareAngle;
    velocity = loaded.velocity;
    angularDelta = loaded.angularDelta;
    subStepDisplacement = loaded.subStepDisplacement;
    subStepRotation = loaded.subStepRotation;
    updateOnIdle = loaded.updateOnIdle;
    // Replaces pointers left from before the load. The restored lengths may differ from the world
    // lists, which PlaceShapes allows for.
    localLineSegments.assign(static_cast<std::size_t>(segmentCount), nullptr);
    localCircles.assign(static_cast<std::size_t>(circleCount), nullptr);
    localHotSpots.assign(static_cast<std::size_t>(hotSpotCount), nullptr);
    boundingRectangle = loaded.boundingRectangle;
    horizontalFlip = loaded.horizontalFlip;
    verticalFlip = loaded.verticalFlip;
    moving = loaded.moving;
    subStepCount = loaded.subStepCount;
    std::memcpy(canCollid, loaded.canCollid, 255);
    firstColumn = loaded.firstColumn;
    lastColumn = loaded.lastColumn;
    firstRow = loaded.firstRow;
    lastRow = loaded.lastRow;
    // The array moves together with its capacity and count; taking only some of the three would
    // break the rule of one free slot.
    candidates = std::move(loaded.candidates);
    candidateCapacity = loaded.candidateCapacity;
    candidateCount = loaded.candidateCount;
    collisionType = loaded.collisionType;
    collisionThickness = loaded.collisionThickness;
    results = std::move(loaded.results);
    boundingRectangleCheckingTileMap = loaded.boundingRectangleCheckingTileMap;
    return true;
}

} // namespace Collision2D
