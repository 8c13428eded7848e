/*
 * Turns constant shape tables into collision actors 10 to 19. Each CreateCollisionActor function
 * names its slot through an Actor constant and passes its frame runs to BuildCollisionActor, which
 * allocates the objects, fills the slot and hands the actor to the running game. The tables are
 * static because a FrameRun holds only spans that point at the shape arrays.
 * CreateCollisionActors1 calls the functions in slot order.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "movingplatform.png": Platform1Class to Platform7Class, TouchplatClass (all "moveplat").
void CreateCollisionActor_10(MyLevelFactory* factory)
{
    // The sides and the bottom carry user id 1, while the top edge and the two lines inside the
    // box, near y 0 and at y 9, carry 0. Keep each line's id when moving it, or the two groups can
    // no longer be told apart.
    static constexpr Segment segments[] = {
        {-54, 15, 54, 15, 0},
        {-54, -16, -54, 16, 1},
        {54, 16, 54, -16, 1},
        {54, -16, -54, -16, 1},
        {-53, 0, 53, 1, 0},
        {-54, 9, 53, 9, 0},
    };
    // The rectangle is given as top, left, right, bottom: {16, -54, 54, -16} is 108 wide and 32
    // high.
    static constexpr FrameRun frames[] = {{0, 1, {16, -54, 54, -16}, segments, {}}};
    BuildCollisionActor(factory, Actor::MovingPlatform, frames);
}

// "Enemy.png": Enemy1Class, Enemy2Class, Enemy3Class.
void CreateCollisionActor_11(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-79, 11, 66, 13, 0},
        {69, 13, 67, -65, 0},
        {66, -61, -77, -59, 0},
        {-77, -58, -75, 12, 0},
    };
    // A single run with count 3 makes three separate frames with equal shapes, matching the three
    // frames of the enemy's sheet.
    static constexpr FrameRun frames[] = {{0, 3, {100, -100, 100, -100}, segments, {}}};
    BuildCollisionActor(factory, Actor::Enemy, frames);
}

// "TOTEM.png": TotemClass.
void CreateCollisionActor_12(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-56, 49, 55, 49, 0},
        {-56, -58, -56, 49, 0},
        {55, 49, 55, -58, 0},
        {55, -58, -56, -58, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {75, -75, 75, -75}, segments, {}}};
    BuildCollisionActor(factory, Actor::Totem, frames);
}

// "FlyingEnemy.png": flyingenemy0Class, flyingenemy1Class, copyflyingenemyClass, feclass.
void CreateCollisionActor_13(MyLevelFactory* factory)
{
    // The box is off centre, with x from -52 to 58, so its left-right mirror covers -58 to 52. The
    // builder adds mirrored variants itself, so the table lists one facing only.
    static constexpr Segment segments[] = {
        {-52, 45, 58, 45, 0},
        {-52, -34, -52, 45, 0},
        {58, 45, 58, -34, 0},
        {58, -34, -52, -34, 0},
    };
    static constexpr FrameRun frames[] = {{0, 3, {75, -75, 75, -75}, segments, {}}};
    BuildCollisionActor(factory, Actor::FlyingEnemy, frames);
}

// "FLAG.png": PortalClass, Portal2Class (both "flag").
void CreateCollisionActor_14(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-93, -8, 58, -8, 0},
    };
    static constexpr FrameRun frames[] = {{0, 3, {125, -125, 125, -125}, segments, {}}};
    BuildCollisionActor(factory, Actor::Flag, frames);
}

// "Danger.png": Sprite "danger".
void CreateCollisionActor_15(MyLevelFactory* factory)
{
    // With both spans empty the builder's shape loops add nothing, and the frame has only its
    // bounding rectangle.
    static constexpr FrameRun frames[] = {{0, 1, {75, -75, 75, -75}, {}, {}}};
    BuildCollisionActor(factory, Actor::Danger, frames);
}

// "Checkpoint.png": checkpointClass.
void CreateCollisionActor_16(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-73, 72, 75, 72, 0},
        {-73, -75, -73, 72, 0},
        {75, 72, 75, -75, 0},
        {75, -75, -73, -75, 0},
    };
    // Both cells of the sheet share one outline, so a change of frame leaves the shape as it is.
    static constexpr FrameRun frames[] = {{0, 2, {75, -75, 75, -75}, segments, {}}};
    BuildCollisionActor(factory, Actor::Checkpoint, frames);
}

// "Grass.png": ground tiles, Sprite "ground" ("firstlevel"), "sprite0", "sprite4" and "platform" ("level0").
void CreateCollisionActor_17(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {25, -25, 25, -25}, {}, {}}};
    BuildCollisionActor(factory, Actor::Grass, frames);
}

// "Herb.png": HerbClass.
void CreateCollisionActor_18(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-32, 32, 32, 32, 0},
        {-32, -32, -32, 32, 0},
        {32, 32, 32, -32, 0},
        {32, -32, -32, -32, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, segments, {}}};
    BuildCollisionActor(factory, Actor::Herb, frames);
}

// "holder.png": Sprite "plat" ("firstlevel"), "sprite8" ("level0").
void CreateCollisionActor_19(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, {}, {}}};
    BuildCollisionActor(factory, Actor::Holder, frames);
}

// Each build ends by handing its actor to the game, so the call order decides the places in the
// game's asset list. Actors 0 to 9 must be built before these for place and slot number to agree.
void MyLevelFactory::CreateCollisionActors1()
{
    CreateCollisionActor_10(this);
    CreateCollisionActor_11(this);
    CreateCollisionActor_12(this);
    CreateCollisionActor_13(this);
    CreateCollisionActor_14(this);
    CreateCollisionActor_15(this);
    CreateCollisionActor_16(this);
    CreateCollisionActor_17(this);
    CreateCollisionActor_18(this);
    CreateCollisionActor_19(this);
}
