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
    // The moving platforms: shapes with a thicker contact than the pickups',
    // meeting the main group and arrows.
    inline constexpr CollisionSet Profile3{.type = TestShapes,
                                           .thickness = 10.0f,
                                           .tileMapByRectangle = false,
                                           .z = GroupMain,
                                           .canCollide = {GroupMain, GroupArrow},
                                           .canCollideCount = 2,
                                           .updateOnIdle = true};
    // The checkpoint, teleport No. 125 and the quiver of the band.
    inline constexpr const CollisionSet& Profile4 = C6;
    // The totems: hostiles that meet the main group and are hit by arrows.
    inline constexpr CollisionSet Profile5{.type = TestShapes,
                                           .thickness = 4.0f,
                                           .tileMapByRectangle = true,
                                           .z = GroupHostile,
                                           .canCollide = {GroupMain, GroupArrow},
                                           .canCollideCount = 2,
                                           .updateOnIdle = true};
    // Quivers, the gold template and the travelators.
    inline constexpr const CollisionSet& Profile6 = C8;
    // Teleport No. 155 and the closing wall: they meet the main group only.
    inline constexpr CollisionSet Profile7{.type = TestShapes,
                                           .thickness = 4.0f,
                                           .tileMapByRectangle = false,
                                           .z = GroupMain,
                                           .canCollide = {GroupMain},
                                           .canCollideCount = 1,
                                           .updateOnIdle = true};
    // The red herbs: in the herb group, meeting the main group and arrows.
    inline constexpr CollisionSet Profile8{.type = TestShapes,
                                           .thickness = 4.0f,
                                           .tileMapByRectangle = false,
                                           .z = GroupHerb,
                                           .canCollide = {GroupMain, GroupArrow},
                                           .canCollideCount = 2,
                                           .updateOnIdle = true};
    // The herbs.
    inline constexpr const CollisionSet& Profile9 = C16;
    // The gold-chunk template and the prayer statue.
    inline constexpr const CollisionSet& Profile10 = C9;
    // The archer: meets the main group, the hostiles and the deadly ground,
    // but not the herbs.
    inline constexpr CollisionSet Profile11{.type = TestShapes,
                                            .thickness = 10.0f,
                                            .tileMapByRectangle = true,
                                            .z = GroupMain,
                                            .canCollide = {GroupMain, GroupHostile, GroupDeadlyGround},
                                            .canCollideCount = 3,
                                            .updateOnIdle = true};
    // The arrow template: a thin contact that stops at the main group and
    // hits the hostiles, the herbs and the deadly ground.
    inline constexpr CollisionSet Profile12{.type = TestShapes,
                                            .thickness = 3.0f,
                                            .tileMapByRectangle = true,
                                            .z = GroupArrow,
                                            .canCollide = {GroupMain, GroupHostile, GroupHerb, GroupDeadlyGround},
                                            .canCollideCount = 4,
                                            .updateOnIdle = true};
    // The ignition platform: C10's thick contact, naming its groups in the
    // other order.
    inline constexpr CollisionSet Profile13{.type = TestShapes,
                                            .thickness = 50.0f,
                                            .tileMapByRectangle = false,
                                            .z = GroupMain,
                                            .canCollide = {GroupMain, GroupArrow},
                                            .canCollideCount = 2,
                                            .updateOnIdle = true};
    // The pause panel's buttons.
    inline constexpr const CollisionSet& Profile14 = C3;
    // The pause panel's how-to button.
    inline constexpr const CollisionSet& Profile15 = C5;
    // The pointer.
    inline constexpr const CollisionSet& Profile16 = C4;

    // The physics block of this level: the shared bodies (P4 to P6) with the
    // centre set again before the body is made; a gravity force where it
    // has one.
    inline constexpr PhysicsSet RigidBody{.hasGravity = false, .gravity = 0.0f, .centreAgain = true};
    // The gold template falls under gravity 20.
    inline constexpr PhysicsSet RigidBodyGravity20{.hasGravity = true, .gravity = 20.0f, .centreAgain = true};
    // The red herb template falls under gravity 9.8.
    inline constexpr PhysicsSet RigidBodyGravity9_8{.hasGravity = true, .gravity = 9.8f, .centreAgain = true};
}
