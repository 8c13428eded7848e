#pragma once

// The one step every collision actor builder shares: a builder keeps its
// actor's shapes as small constant tables and hands them here, which turns
// them into the actor's animations and frames.

#include <cstdint>
#include <span>

class MyLevelFactory;

namespace CollisionActorBuilder
{
    // In the sprite's own frame: x to the right, y upward.
    struct Rect
    {
        float top;
        float left;
        float right;
        float bottom;
    };

    struct Segment
    {
        float ax;
        float ay;
        float bx;
        float by;
        std::int32_t userId;
    };

    struct Circle
    {
        float x;
        float y;
        float radius;
        std::int32_t userId;
    };

    // `count` consecutive frames of animation `animation`, all with the same
    // rectangle and shapes. The runs of one animation follow each other, and
    // the animations come in ascending order.
    struct FrameRun
    {
        std::int32_t animation;
        std::int32_t count;
        Rect rectangle;
        std::span<const Segment> segments;
        std::span<const Circle> circles;
    };

    // Creates actor `index` in the factory's table slot, appends its
    // animations and their frames in table order (each frame gets its
    // rectangle, then its segments, then its circles, all with their mirror
    // images), then hands the actor to the game, which owns it from then on.
    // Without a running game it builds nothing and empties the slot.
    void BuildCollisionActor(MyLevelFactory* factory, std::int32_t index, std::span<const FrameRun> runs);
}
