#pragma once

// The collision object of a game object that moves: its poses at the start
// and end of the step, its actor's current frame placed at both, and its hits.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionResults.h"
#include "Collision_MainCollisionObject.h"
#include "Collision_MarrowRect.h"
#include "Collision_Pose.h"
#include "Collision_StaticSweepScratch.h"
#include "Core_PooledVector.h"
#include "Core_ScriptFaces.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

class StaticCollisionCircle;
class StaticCollisionLineSegment;

// The collision object of a game object that can move. It keeps the pose of
// the end of the previous step (old) and the pose set since (current), the
// shapes of its actor's current frame in the selected flip variant placed at
// both poses, its collision level with the levels it collides with, and the
// hits of the current step.
class DynamicObject : public MainCollisionObject
{
public:
    DynamicObject();
    // The copy used by Clone: see the .cpp for what is carried over.
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject&) = delete;
    virtual ~DynamicObject();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // Built by loading only: everything is filled by Load.
    struct ForLoading
    {
    };
    explicit DynamicObject(ForLoading);

    DynamicObject* Clone() const;

    // Attaching shapes.
    void AddCollisionData(CollisionActor* newActor, std::int32_t animation, std::int32_t frame);
    void SetCollisionActor(CollisionActor* newActor, std::int32_t animation, std::int32_t frame);
    void SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, std::uint8_t hFlip, std::uint8_t vFlip);

    // Setters and getters.
    void SetZCollision(std::int8_t value) { z = value == -1 ? 254 : static_cast<std::uint8_t>(value); }
    std::uint8_t GetZCollision() const { return z; }
    void SetPosition(const Math::Point2D& p) { position = p - offset; }
    void SetOldPosition(const Math::Point2D& p) { oldPosition = p - offset; }
    void SetOffset(const Math::Vector2D& o);
    void SetOrientation(float angle) { orientation = angle; }
    void SetOldOrientation(float angle) { oldOrientation = angle; }
    void SetUpdateOnIdle(std::uint8_t value) { updateOnIdle = value; }
    std::uint8_t GetUpdateOnIdle() const { return updateOnIdle; }
    void SetCollisionType(std::uint8_t value) { collisionType = value; }
    std::uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionThickness(float value) { collisionThickness = value; }
    float GetCollisionThickness() const { return collisionThickness; }
    std::int32_t SetCanCollid(std::int32_t level, std::uint8_t flag);
    std::uint8_t GetCanCollid(std::int32_t level) const { return canCollid[level & 255]; }
    void SetBoundingRectangleCheckingTileMap(std::uint8_t value) { boundingRectangleCheckingTileMap = value; }
    std::uint8_t GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }
    CollisionResults& GetCollisionResults() { return results; }
    const CollisionResults& GetCollisionResults() const { return results; }
    CollisionFrame* GetCurrentCollisionFrame() const { return currentFrame; }
    MarrowRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    Core::PooledVector<Math::LineSegment2D>& GetCurrentLineSegments() { return currentLineSegments; }
    Core::PooledVector<Math::Circle2D>& GetCurrentCircles() { return currentCircles; }
    Core::PooledVector<Math::Point2D>& GetCurrentHotSpots() { return currentHotSpots; }
    Math::Point2D GetCurrentHotSpot(std::int32_t index) const;
    Math::Point2D GetPosition() const { return position; }
    Math::Point2D GetOldPosition() const { return oldPosition; }
    float GetOrientation() const { return orientation; }
    // Whether the object takes part in the current step: it has a frame.
    bool IsActive() const { return currentFrame != nullptr; }

    // Pose at a fraction t of the step (0 old, 1 current).
    Math::Point2D TransformPointAtTime(const Math::Point2D& local, float t) const;
    Math::Point2D MovePointByTime(const Math::Point2D& local, float t) const;
    Math::Point2D MovePointBackByTime(const Math::Point2D& local, float t) const;

    // Step operations, called by the layer.
    void UpdateMotion();
    void UpdateOldState();
    void ResetMotion();
    void AddCollisionCandidate(std::int32_t partner);

    // Pair tests (owner A is this object, B the partner).
    void TestBoundingRectangle(DynamicObject* other, const std::uint8_t* layer);
    void TestGeometry(DynamicObject* other, const std::uint8_t* layer);

    // Narrow phase: swept tests between two moving objects, against an idle
    // partner, without sub-steps, and against statics. Their bodies live in
    // the narrow-phase files of this folder.
    void SweepLineSegmentsLineSegments(DynamicObject* other, const std::uint8_t* layer, float stepFraction, float subStep,
                                       float* fractionA, float* fractionB, const std::int32_t* subStepCount,
                                       std::uint8_t* hitA, std::uint8_t* hitB);
    void SweepLineSegmentsCircles(DynamicObject* other, const std::uint8_t* layer, float stepFraction, float subStep,
                                  float* fractionA, float* fractionB, const std::int32_t* subStepCount,
                                  std::uint8_t* hitA, std::uint8_t* hitB);
    void SweepCirclesCircles(DynamicObject* other, const std::uint8_t* layer, float stepFraction, float subStep,
                             float* fractionA, float* fractionB, std::uint8_t* hitA, std::uint8_t* hitB);
    bool SweepLineSegmentsIdleLineSegments(DynamicObject* other, const std::uint8_t* layer, float stepFraction,
                                           float subStep, float* fraction);
    bool SweepLineSegmentsIdleCircles(DynamicObject* other, const std::uint8_t* layer, float stepFraction,
                                      float subStep, float* fraction);
    bool SweepCirclesIdleLineSegments(DynamicObject* other, const std::uint8_t* layer, float stepFraction,
                                      float subStep, float* fraction);
    bool SweepCirclesIdleCircles(DynamicObject* other, const std::uint8_t* layer, float stepFraction, float subStep,
                                 float* fraction);
    bool TestLineSegmentsLineSegments(DynamicObject* other, const std::uint8_t* layer);
    bool TestLineSegmentsCircles(DynamicObject* other, const std::uint8_t* layer);
    bool TestCirclesLineSegments(DynamicObject* other, const std::uint8_t* layer);
    bool TestCirclesCircles(DynamicObject* other, const std::uint8_t* layer);
    void SweepStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer);
    void SweepStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer);
    void TestStaticLineSegment(StaticCollisionLineSegment* segment, const std::uint8_t* layer);
    void TestStaticCircle(StaticCollisionCircle* circle, const std::uint8_t* layer);
    // The same with the static's shape given apart: the layer passes the one
    // it keeps, and the static itself is read only for a hit's record.
    void SweepStaticLineSegment(const Math::LineSegment2D* shape, const StaticCollisionLineSegment& segment,
                                const std::uint8_t* layer);
    void SweepStaticCircle(const Math::Circle2D* shape, const StaticCollisionCircle& circle,
                           const std::uint8_t* layer);
    void TestStaticLineSegment(const Math::LineSegment2D* shape, const StaticCollisionLineSegment& segment,
                               const std::uint8_t* layer);
    void TestStaticCircle(const Math::Circle2D* shape, const StaticCollisionCircle& circle, const std::uint8_t* layer);

    // Frees the candidates and the world shapes; actor and frame become null.
    void Clear();

    // Between these calls the object's pose is fixed and it is swept against
    // one static after another: its origin and circles in each sub-step are
    // then placed once, into the scratch, for all of them instead of once per
    // static.
    void BeginStaticSweeps(StaticSweepScratch& scratch);
    void EndStaticSweeps() { staticSweep = nullptr; }

    bool Save(Core::File& file) const;
    // Fails cleanly on a short record or a count beyond its capacity.
    bool Load(Core::File& file);

    // Upper bound of every object's sub-step count (process-wide). It is
    // never set above InterpolationValueLimit, and a saved object asking for
    // more is refused: a damaged value of millions would make each step
    // sweep millions of sub-steps.
    static constexpr std::int32_t InterpolationValueLimit = 10000;
    static std::int32_t GetMaximumInterpolationValue();
    static void SetMaximumInterpolationValue(std::int32_t value);

    // Fields. Save and Load keep the record's own order; here the fields
    // that the collision step reads of every object come first, those of its
    // statics pass ahead of those of its motion update, then the rest, so
    // that a step fetches a few cache lines of an object instead of most of
    // its kilobyte.
    std::int32_t index = 0;
    std::uint8_t z = 0;
    std::uint8_t moving = 0;
    std::uint8_t updateOnIdle = 0;
    std::uint8_t collisionType = 0;
    CollisionFrame* currentFrame = nullptr;
    std::int32_t subStepCount = 10;
    float collisionThickness = 0.0f;
    Math::Point2D oldPosition;
    Math::Vector2D velocity;
    float oldOrientation = 0.0f;
    float angularDelta = 0.0f;
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Vector2D offset;
    Math::Point2D subStepPosition;
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastRow = 0;
    // The layer's scratch while the object is swept against its statics
    // (between BeginStaticSweeps and EndStaticSweeps), else null.
    StaticSweepScratch* staticSweep = nullptr;
    // The current frame's shapes in the selected flip variant, in the frame's
    // order (local*: entries point into the actor; they grow to the largest
    // count seen and never shrink, and only the first k, the frame's count,
    // are meaningful), and the world shapes (old*, subStep*, current*), sized
    // once per actor to its richest frame of each kind.
    Core::PooledVector<const Math::LineSegment2D*> localLineSegments;
    Core::PooledVector<Math::LineSegment2D> oldLineSegments;
    Core::PooledVector<Math::LineSegment2D> subStepLineSegments;
    Core::PooledVector<const Math::Circle2D*> localCircles;
    Core::PooledVector<Math::Circle2D> oldCircles;
    Core::PooledVector<Math::Circle2D> subStepCircles;
    CollisionResults results;

    // Read by the motion update and the pair search.
    CollisionActor* actor = nullptr;
    std::int32_t animationIndex = 0;
    std::int32_t frameIndex = 0;
    std::uint8_t horizontalFlip = 0;
    std::uint8_t verticalFlip = 0;
    std::int32_t candidateCount = 0;
    Math::Vector2D subStepDisplacement;
    float subStepRotation = 0.0f;
    MarrowRect sweptBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    MarrowRect boundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    MarrowRect oldBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    MarrowRect currentBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    Core::PooledVector<Math::LineSegment2D> currentLineSegments;
    Core::PooledVector<Math::Circle2D> currentCircles;
    Core::PooledVector<const Math::Point2D*> localHotSpots;
    Core::PooledVector<Math::Point2D> oldHotSpots;
    Core::PooledVector<Math::Point2D> currentHotSpots;
    std::uint8_t canCollid[256] = {};

    // Read by the step only for some objects, or not at all.
    Core::PooledVector<Math::Point2D> subStepHotSpots;
    Math::Point2D sparePoint;
    float spareAngle = 0.0f;
    MarrowRect subStepBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    // Table indices of this step's partners; the array always has room for
    // one more (capacity 5, growing by 5).
    Core::PooledVector<std::int32_t> candidates;
    std::int32_t candidateCapacity = 5;
    std::uint8_t boundingRectangleCheckingTileMap = 1;

private:
    void ClearWorldShapes();
    void SizeWorldShapes();
    void PlaceShapes();
    LuaBinding::FaceMark faceMark;
};

inline Math::Point2D DynamicObject::TransformPointAtTime(const Math::Point2D& local, float t) const
{
    return Poses::Apply(oldOrientation + angularDelta * t, oldPosition + velocity * t, local);
}

inline Math::Point2D DynamicObject::MovePointByTime(const Math::Point2D& local, float t) const
{
    return Poses::Apply(angularDelta * t, velocity * t, local);
}

inline Math::Point2D DynamicObject::MovePointBackByTime(const Math::Point2D& local, float t) const
{
    return Poses::Apply(-(angularDelta * t), -(velocity * t), local);
}

} // namespace Collision2D
