#pragma once

// The collision shapes of a sprite kind: an actor holds its animations, an
// animation its frames, and a frame its segments, circles and hot spots in
// the four flip variants, with its bounding rectangle.

#include "Collision_DynamicShapes.h"
#include "Collision_MarrowRect.h"
#include "Core_Base.h"
#include "Core_ScriptFaces.h"

#include <cstdint>
#include <vector>

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

// The shapes of one animation frame, each in four flip variants, with the
// frame's bounding rectangle in the same four variants. Owns its shapes.
class CollisionFrame : public Core::Base
{
public:
    CollisionFrame() = default;
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;
    virtual ~CollisionFrame();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    void SetBoundingRectangle(const MarrowRect& rectangle, bool makeFlips);
    const MarrowRect& GetBoundingRectangle(FlipVariant variant) const { return boundingRectangles[variant]; }

    void AddCollisionData(const Math::Point2D& a, const Math::Point2D& b, std::int32_t userId, bool makeFlips);
    void AddCollisionData(const Math::Point2D& centre, float radius, std::int32_t userId, bool makeFlips);
    void AddCollisionData(const Math::Point2D& point, bool makeFlips);

    bool Save(Core::File& file) const;
    // Expects an empty frame; fails on a count the data cannot hold.
    bool Load(Core::File& file);

    // No flip, HV, H, V.
    MarrowRect boundingRectangles[4];
    std::vector<DynamicCollisionLineSegment*> lineSegments;
    std::vector<DynamicCollisionCircle*> circles;
    std::vector<DynamicCollisionHotSpot*> hotSpots;

private:
    LuaBinding::FaceMark faceMark;
};

// The frames of one animation, in frame order. Does not own them: the game
// frees frames, animations and actors when it clears its collision assets.
class CollisionAnimation : public Core::Base
{
public:
    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;
    virtual ~CollisionAnimation() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // A null frame is not added: every reader of the list takes its entries
    // as frames.
    void AddCollisionFrame(CollisionFrame* frame)
    {
        if (frame != nullptr)
            frames.push_back(frame);
    }
    // Null when the index names no frame.
    CollisionFrame* GetFrame(std::int32_t index) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    std::vector<CollisionFrame*> frames;

private:
    LuaBinding::FaceMark faceMark;
};

// The animations of one sprite kind, in animation order (not owned).
class CollisionActor : public Core::Base
{
public:
    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;
    virtual ~CollisionActor() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // A null animation is not added, as a null frame is not.
    void AddCollisionAnimation(CollisionAnimation* animation)
    {
        if (animation != nullptr)
            animations.push_back(animation);
    }
    CollisionAnimation* GetAnimation(std::int32_t index) const;
    // Frame f of animation a, or null when either index is out of range.
    CollisionFrame* GetFrame(std::int32_t animation, std::int32_t frame) const;

    bool Save(Core::File& file) const;
    // Expects an empty actor (the game loads into a new one). On failure the
    // animations and frames read so far stay in the actor for the game's
    // asset clearing to free.
    bool Load(Core::File& file);

    // Frees every frame and animation of the actor (the game's asset clearing
    // does this for each actor); the actor itself stays.
    void DestroyContents();

    std::vector<CollisionAnimation*> animations;

private:
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
