#pragma once

// The collision profiles 1 to 16 and the rigid-body blocks of the final
// level, "LastLevel". A profile equal to a shared collision set is that set;
// the others are the level's own.

#include "Brevonia_ContentSets.h"

namespace Brevonia::Content::LastLevel
{
    // Backdrop pictures hit by their rectangle only.
    inline constexpr const CollisionSet& Profile1 = C1;
    // Enemies, bosses, saws and their shots.
    inline constexpr const CollisionSet& Profile2 = C13;
    // The moving platforms.
    inline constexpr CollisionSet Profile3{1, 10.0f, false, 0, {0, 1}, 2, true};
    // The checkpoint, teleport No. 125 and the quiver of the band.
    inline constexpr const CollisionSet& Profile4 = C6;
    // The totems.
    inline constexpr CollisionSet Profile5{1, 4.0f, true, 2, {0, 1}, 2, true};
    // Quivers, the gold template and the travelators.
    inline constexpr const CollisionSet& Profile6 = C8;
    // Teleport No. 155 and the closing wall.
    inline constexpr CollisionSet Profile7{1, 4.0f, false, 0, {0}, 1, true};
    // The red herbs.
    inline constexpr CollisionSet Profile8{1, 4.0f, false, 4, {0, 1}, 2, true};
    // The herbs.
    inline constexpr const CollisionSet& Profile9 = C16;
    // The gold-chunk template and the prayer statue.
    inline constexpr const CollisionSet& Profile10 = C9;
    // The archer.
    inline constexpr CollisionSet Profile11{1, 10.0f, true, 0, {0, 2, 25}, 3, true};
    // The arrow template.
    inline constexpr CollisionSet Profile12{1, 3.0f, true, 1, {0, 2, 4, 25}, 4, true};
    // The ignition platform.
    inline constexpr CollisionSet Profile13{1, 50.0f, false, 0, {0, 1}, 2, true};
    // The pause panel's buttons.
    inline constexpr const CollisionSet& Profile14 = C3;
    // The pause panel's how-to button.
    inline constexpr const CollisionSet& Profile15 = C5;
    // The pointer.
    inline constexpr const CollisionSet& Profile16 = C4;

    // Mass 1, inertia 0, centre of mass (0, 0), Euler, with the centre set
    // again before the body is made; a gravity force where it has one.
    inline constexpr PhysicsSet RigidBody{false, 0.0f, true};
    inline constexpr PhysicsSet RigidBodyGravity20{true, 20.0f, true};
    inline constexpr PhysicsSet RigidBodyGravity9_8{true, 9.8f, true};
}
