#pragma once

// The named value sets that level rows refer to: the collision sets C1 to
// C16 (the collision block's settings) and the physics sets P1 to P3 (the
// physics block's force).

#include <array>
#include <cstddef>
#include <cstdint>

namespace Brevonia::Content
{
    struct CollisionSet
    {
        // 0 bounding rectangle only, 1 the actor's segments and circles.
        uint8_t type = 0;
        float thickness = 4.0f;
        // Tile maps tested with the bounding rectangle (else the hot spots).
        bool tileMapByRectangle = true;
        int8_t z = 0;
        // The groups it collides with, in call order.
        std::array<int32_t, 4> canCollide{};
        std::size_t canCollideCount = 0;
        // Tested even while it does not move.
        bool updateOnIdle = false;
    };

    inline constexpr CollisionSet C1{0, 4.0f, true, 0, {0}, 1, false};
    inline constexpr CollisionSet C2{0, 4.0f, true, 0, {0}, 1, true};
    inline constexpr CollisionSet C3{0, 4.0f, true, 5, {5}, 1, true};
    inline constexpr CollisionSet C4{0, 4.0f, true, 5, {5}, 1, false};
    inline constexpr CollisionSet C5{0, 4.0f, false, 5, {5}, 1, true};
    inline constexpr CollisionSet C6{1, 4.0f, true, 0, {0}, 1, true};
    inline constexpr CollisionSet C7{1, 4.0f, true, 0, {0}, 1, false};
    inline constexpr CollisionSet C8{1, 4.0f, true, 0, {0, 1}, 2, true};
    inline constexpr CollisionSet C9{1, 4.0f, false, 0, {0, 1}, 2, true};
    inline constexpr CollisionSet C10{1, 50.0f, false, 0, {1, 0}, 2, true};
    inline constexpr CollisionSet C11{1, 10.0f, true, 0, {0, 2, 4, 25}, 4, true};
    inline constexpr CollisionSet C12{1, 4.0f, true, 1, {0, 2}, 2, true};
    inline constexpr CollisionSet C13{1, 4.0f, false, 2, {0, 1}, 2, true};
    inline constexpr CollisionSet C14{1, 4.0f, true, 2, {0, 1, 2}, 3, true};
    inline constexpr CollisionSet C15{1, 4.0f, false, 2, {0, 1, 2}, 3, true};
    inline constexpr CollisionSet C16{1, 10.0f, true, 4, {0, 1}, 2, true};

    // Mass 1, inertia 0, centre of mass (0, 0), Euler; a gravity force along
    // (0, -1) of that magnitude when it has one.
    struct PhysicsSet
    {
        bool hasGravity = false;
        float gravity = 0.0f;
        // The centre (0, 0) is set once more right before the body is made.
        bool recenter = false;
    };

    inline constexpr PhysicsSet P1{false, 0.0f};
    inline constexpr PhysicsSet P2{true, 9.8f};
    inline constexpr PhysicsSet P3{true, 20.0f};
}
