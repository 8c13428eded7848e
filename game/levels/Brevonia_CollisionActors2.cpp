/*
 * Builds collision actors 20 to 29 from circles, segment outlines or bare rectangles, each through
 * one call to BuildCollisionActor. Row order matters: rows become frames in sequence, and a change
 * of animation number closes one animation and starts the next. This concerns actors 26 and 28,
 * which have more than one run. Without a running game each call leaves its slot null.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::Circle;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "Fireball.png": FireballClass.
void CreateCollisionActor_20(MyLevelFactory* factory)
{
    // A circle is x, y, radius, user id: centre (-9, -6) with radius 37 reaches from -46 to 28
    // across and from -43 to 31 in height, inside the 130 by 130 rectangle.
    static constexpr Circle circles[] = {{-9, -6, 37, 0}};
    static constexpr FrameRun frames[] = {{0, 1, {65, -65, 65, -65}, {}, circles}};
    BuildCollisionActor(factory, Actor::Fireball, frames);
}

// "Boss.png": BossClass, copy1BossClass.
void CreateCollisionActor_21(MyLevelFactory* factory)
{
    // Three nested boxes, four segments each: 207 by 233, then 138 by 172, then 71 by 111. A
    // segment is a line and not a filled area, so the inner boxes put lines into the boss's
    // interior as well.
    static constexpr Segment segments[] = {
        {-120, 108, 87, 108, 0},
        {-120, -125, -120, 108, 0},
        {87, 108, 87, -125, 0},
        {87, -125, -120, -125, 0},
        {-86, 76, 52, 76, 0},
        {-86, -96, -86, 76, 0},
        {52, 76, 52, -96, 0},
        {52, -96, -86, -96, 0},
        {-49, 44, 22, 44, 0},
        {-49, -67, -49, 44, 0},
        {22, 44, 22, -67, 0},
        {22, -67, -49, -67, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {150, -150, 150, -150}, segments, {}}};
    BuildCollisionActor(factory, Actor::Boss, frames);
}

// "CHUNKOFGOLD.png": GoldchunkClass.
void CreateCollisionActor_22(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-29, 24, 30, 24, 0},
        {-29, -16, -29, 24, 0},
        {30, 24, 30, -16, 0},
        {30, -16, -29, -16, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {25, -30, 30, -25}, segments, {}}};
    BuildCollisionActor(factory, Actor::GoldChunk, frames);
}

// "RedHerb.png": RedherbClass.
void CreateCollisionActor_23(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-32, 32, 32, 32, 0},
        {-32, -32, -32, 32, 0},
        {32, 32, 32, -32, 0},
        {32, -32, -32, -32, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, segments, {}}};
    BuildCollisionActor(factory, Actor::RedHerb, frames);
}

// "AURASPHERE.png": AuraClass.
void CreateCollisionActor_24(MyLevelFactory* factory)
{
    static constexpr Circle circles[] = {{-3, 1, 47, 0}};
    // The four frames of the sheet share one circle, so the shape stays constant while the
    // animation plays.
    static constexpr FrameRun frames[] = {{0, 4, {65, -65, 65, -65}, {}, circles}};
    BuildCollisionActor(factory, Actor::AuraSphere, frames);
}

// "DEATHSCREEN.png": Sprite "deathscreen".
void CreateCollisionActor_25(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, Actor::DeathScreen, frames);
}

// The archer (ArcherClass), one sheet per animation: "Idle.png", "Walk.png", "Jump.png",
// "Hit.png", "shoot.png", "shootwalk.png".
void CreateCollisionActor_26(MyLevelFactory* factory)
{
    // The six circles have the same radius and height and differ only in x, from -4 to 3. Going
    // from idle to hit therefore moves the shape 7 units to the right without resizing it.
    static constexpr Circle idle[] = {{-4, -27, 22, 0}};
    static constexpr Circle walk[] = {{-4, -27, 22, 0}};
    static constexpr Circle jump[] = {{-3, -27, 22, 0}};
    static constexpr Circle hit[] = {{3, -27, 22, 0}};
    static constexpr Circle shoot[] = {{-3, -27, 22, 0}};
    static constexpr Circle shootWalk[] = {{-3, -27, 22, 0}};
    // The builder only compares a row's animation number with the next row's and never uses it as
    // an index, so an animation's position comes from row order. Swapping rows would pair shapes
    // with the wrong sheet. Six different numbers give six animations with 1, 2, 1, 1, 1 and 2
    // frames.
    static constexpr FrameRun frames[] = {
        {0, 1, {65, -65, 65, -65}, {}, idle},      // "Idle"
        {1, 2, {65, -65, 65, -65}, {}, walk},      // "Walk"
        {2, 1, {65, -65, 65, -65}, {}, jump},      // "Jump"
        {3, 1, {65, -65, 65, -65}, {}, hit},       // "Hit"
        {4, 1, {65, -65, 65, -65}, {}, shoot},     // "shoot"
        {5, 2, {65, -65, 65, -65}, {}, shootWalk}, // "shootwalk"
    };
    BuildCollisionActor(factory, Actor::Archer, frames);
}

// "arrow.png": ArrowClass.
void CreateCollisionActor_27(MyLevelFactory* factory)
{
    static constexpr Circle circles[] = {{14, 2, 2, 0}};
    static constexpr FrameRun frames[] = {{0, 1, {50, -50, 50, -50}, {}, circles}};
    BuildCollisionActor(factory, Actor::Arrow, frames);
}

// "TRAVELATOR.png": Travelplat1Class, Travelplat2Class.
void CreateCollisionActor_28(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-40, 19, 41, 19, 0},
    };
    // A run has one rectangle for all its frames, so frames with a different rectangle need a run
    // of their own. Both rows keep animation number 0, so the builder adds them to the same
    // animation, giving 1 + 2 = 3 frames.
    static constexpr FrameRun frames[] = {
        {0, 1, {50, -50, 50, -50}, segments, {}},
        {0, 2, {50, -50, 550, -550}, segments, {}},
    };
    BuildCollisionActor(factory, Actor::Travelator, frames);
}

// "Pausescreen.png": PauseClass, lvl1PauseClass.
void CreateCollisionActor_29(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::PauseScreen, frames);
}

// Continues the ascending order after actor 19, so that the actors reach the game's asset list in
// the order of their slot numbers.
void MyLevelFactory::CreateCollisionActors2()
{
    CreateCollisionActor_20(this);
    CreateCollisionActor_21(this);
    CreateCollisionActor_22(this);
    CreateCollisionActor_23(this);
    CreateCollisionActor_24(this);
    CreateCollisionActor_25(this);
    CreateCollisionActor_26(this);
    CreateCollisionActor_27(this);
    CreateCollisionActor_28(this);
    CreateCollisionActor_29(this);
}
