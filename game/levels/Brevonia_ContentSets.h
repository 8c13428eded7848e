#pragma once

// The named value sets that level rows refer to: the collision sets C1 to
// C17, which configure a sprite's collision object (the collision block of
// the sprite recipe), and the physics sets P1 to P6, which give it a rigid
// body (the physics block).

#include <array>
#include <cstddef>
#include <cstdint>

namespace Brevonia::Content
{
    // How a collision object is tested against its partners.
    inline constexpr uint8_t TestRectangle = 0; // the bounding rectangle of its actor's current frame
    inline constexpr uint8_t TestShapes = 1;    // the frame's line segments and circles

    // The collision groups of the game. An object lies in one group and is
    // tested against the objects and static shapes of the groups it names;
    // static shapes get their group from the layer's collision file.
    // The archer, ground, platforms and pickups; on the screens the buttons and the cursor.
    inline constexpr int32_t GroupMain = 0;
    inline constexpr int32_t GroupArrow = 1;
    // Enemies, totems, bosses, saws and their shots.
    inline constexpr int32_t GroupHostile = 2;
    // The herbs "herb1" and the final level's red herbs.
    inline constexpr int32_t GroupHerb = 4;
    // A playable level's pause set and cursor, apart from the play.
    inline constexpr int32_t GroupPause = 5;
    // No object: the static deadly ground, which the archer alone meets.
    inline constexpr int32_t GroupDeadlyGround = 25;

    struct CollisionSet
    {
        // TestRectangle or TestShapes.
        uint8_t type = TestRectangle;
        // Used by the swept tests.
        float thickness = 4.0f;
        // Tile maps tested with the bounding rectangle (else the hot spots).
        bool tileMapByRectangle = true;
        // Its own group.
        int8_t z = GroupMain;
        // The groups it collides with, in call order.
        std::array<int32_t, 4> canCollide{};
        std::size_t canCollideCount = 0;
        // Tested even while it does not move; otherwise an idle object is
        // only found as the partner of a moving one.
        bool updateOnIdle = false;
    };

    // Ground tiles, the death screen and other plain pictures, screen
    // backdrops and the screens' cursors: rectangle hits in the main group,
    // which never become physics contacts; standing still, they are only
    // met by objects that move or are tested while idle.
    inline constexpr CollisionSet C1{.type = TestRectangle,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain},
                                     .canCollideCount = 1,
                                     .updateOnIdle = false};
    // The menu's and the shop's buttons and the menu's keyboard highlight:
    // each asks every frame whether the cursor or the highlight is on it,
    // so they are tested while idle.
    inline constexpr CollisionSet C2{.type = TestRectangle,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain},
                                     .canCollideCount = 1,
                                     .updateOnIdle = true};
    // The buttons of a playable level's pause set: in a group of their own,
    // so that they meet the pause cursor and nothing of the play.
    inline constexpr CollisionSet C3{.type = TestRectangle,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupPause,
                                     .canCollide = {GroupPause},
                                     .canCollideCount = 1,
                                     .updateOnIdle = true};
    // The cursor of a playable level: meets the pause set alone.
    inline constexpr CollisionSet C4{.type = TestRectangle,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupPause,
                                     .canCollide = {GroupPause},
                                     .canCollideCount = 1,
                                     .updateOnIdle = false};
    // The pause set's how-to button: C3 with tile maps tested by hot spots.
    inline constexpr CollisionSet C5{.type = TestRectangle,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = false,
                                     .z = GroupPause,
                                     .canCollide = {GroupPause},
                                     .canCollideCount = 1,
                                     .updateOnIdle = true};
    // Travelators and checkpoints: their shapes meet the archer and the
    // rest of the main group, also while they stand still.
    inline constexpr CollisionSet C6{.type = TestShapes,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain},
                                     .canCollideCount = 1,
                                     .updateOnIdle = true};
    // The menu's backdrop: by its shapes, in the main group, not tested
    // while idle.
    inline constexpr CollisionSet C7{.type = TestShapes,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain},
                                     .canCollideCount = 1,
                                     .updateOnIdle = false};
    // Gold bars, quivers and "level0"'s red herb: pickups that the archer
    // collects by touch and arrows can hit.
    inline constexpr CollisionSet C8{.type = TestShapes,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = true,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain, GroupArrow},
                                     .canCollideCount = 2,
                                     .updateOnIdle = true};
    // The portals' flag, the fireball, the gold chunk, the prayer statue and
    // one herb of "level0": C8 with tile maps tested by hot spots.
    inline constexpr CollisionSet C9{.type = TestShapes,
                                     .thickness = 4.0f,
                                     .tileMapByRectangle = false,
                                     .z = GroupMain,
                                     .canCollide = {GroupMain, GroupArrow},
                                     .canCollideCount = 2,
                                     .updateOnIdle = true};
    // The moving platforms of "level0": a thick contact for the swept
    // tests, meeting arrows and the main group.
    inline constexpr CollisionSet C10{.type = TestShapes,
                                      .thickness = 50.0f,
                                      .tileMapByRectangle = false,
                                      .z = GroupMain,
                                      .canCollide = {GroupArrow, GroupMain},
                                      .canCollideCount = 2,
                                      .updateOnIdle = true};
    // The archer: meets the ground and everything of the main group, the
    // hostiles, the herbs and the deadly ground.
    inline constexpr CollisionSet C11{.type = TestShapes,
                                      .thickness = 10.0f,
                                      .tileMapByRectangle = true,
                                      .z = GroupMain,
                                      .canCollide = {GroupMain, GroupHostile, GroupHerb, GroupDeadlyGround},
                                      .canCollideCount = 4,
                                      .updateOnIdle = true};
    // "level0"'s arrow: stops at the ground and the main group and hits
    // the hostiles.
    inline constexpr CollisionSet C12{.type = TestShapes,
                                      .thickness = 4.0f,
                                      .tileMapByRectangle = true,
                                      .z = GroupArrow,
                                      .canCollide = {GroupMain, GroupHostile},
                                      .canCollideCount = 2,
                                      .updateOnIdle = true};
    // Totems, flying enemies, bosses, the aura sphere and (in "firstlevel")
    // the fireball: they meet the main group and are hit by arrows.
    inline constexpr CollisionSet C13{.type = TestShapes,
                                      .thickness = 4.0f,
                                      .tileMapByRectangle = false,
                                      .z = GroupHostile,
                                      .canCollide = {GroupMain, GroupArrow},
                                      .canCollideCount = 2,
                                      .updateOnIdle = true};
    // The walking enemies: as C13, and they meet each other and the other
    // hostiles as well.
    inline constexpr CollisionSet C14{.type = TestShapes,
                                      .thickness = 4.0f,
                                      .tileMapByRectangle = true,
                                      .z = GroupHostile,
                                      .canCollide = {GroupMain, GroupArrow, GroupHostile},
                                      .canCollideCount = 3,
                                      .updateOnIdle = true};
    // One walking enemy of "level0": C14 with tile maps tested by hot spots.
    inline constexpr CollisionSet C15{.type = TestShapes,
                                      .thickness = 4.0f,
                                      .tileMapByRectangle = false,
                                      .z = GroupHostile,
                                      .canCollide = {GroupMain, GroupArrow, GroupHostile},
                                      .canCollideCount = 3,
                                      .updateOnIdle = true};
    // The herbs "herb1": in the herb group, which the archer names; they
    // meet the main group and arrows.
    inline constexpr CollisionSet C16{.type = TestShapes,
                                      .thickness = 10.0f,
                                      .tileMapByRectangle = true,
                                      .z = GroupHerb,
                                      .canCollide = {GroupMain, GroupArrow},
                                      .canCollideCount = 2,
                                      .updateOnIdle = true};
    // The first level's arrow: as C12 with a thinner contact, and it hits
    // the herbs too.
    inline constexpr CollisionSet C17{.type = TestShapes,
                                      .thickness = 3.0f,
                                      .tileMapByRectangle = true,
                                      .z = GroupArrow,
                                      .canCollide = {GroupMain, GroupHostile, GroupHerb},
                                      .canCollideCount = 3,
                                      .updateOnIdle = true};

    // Every body has mass 1, inertia 0 (it never turns), centre of mass
    // (0, 0) and the Euler integrator, and starts at rest; a gravity force
    // along (0, -1) of that magnitude when it has one.
    struct PhysicsSet
    {
        bool hasGravity = false;
        float gravity = 0.0f;
        // The block first sets the object's centre to (0, 0) once more.
        bool centreAgain = false;
    };

    // No force: the body moves only by the velocities its class sets (the
    // archer, enemies, platforms, the arrow), or stands.
    inline constexpr PhysicsSet P1{.hasGravity = false, .gravity = 0.0f};
    // Falls under gravity 9.8: "level0"'s gold chunk and red herb.
    inline constexpr PhysicsSet P2{.hasGravity = true, .gravity = 9.8f};
    // Falls under gravity 20: "level0"'s gold bars.
    inline constexpr PhysicsSet P3{.hasGravity = true, .gravity = 20.0f};
    // P1 to P3 as the first level's recipe makes them: centre again first.
    inline constexpr PhysicsSet P4{.hasGravity = false, .gravity = 0.0f, .centreAgain = true};
    inline constexpr PhysicsSet P5{.hasGravity = true, .gravity = 9.8f, .centreAgain = true};
    inline constexpr PhysicsSet P6{.hasGravity = true, .gravity = 20.0f, .centreAgain = true};
}
