/*
 * Builds ten more collision actors: two buttons, the keyboard highlight, full-screen pictures, and
 * the scenery and saw of the last level. Three of them carry segment outlines; the other seven are
 * described by their frame rectangle alone. The builders share no state and each reads only its
 * own tables, so one can be changed without affecting its neighbours.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "QUIT.png": Exitclass.
void CreateCollisionActor_40(MyLevelFactory* factory)
{
    // The edges are separate lines, not a linked polygon, so each row carries both of its end
    // points. The bottom runs from x 100 to -99 while the left edge stands at -100; moving a side
    // means editing the rows that meet it as well.
    static constexpr Segment segments[] = {
        {-100, 50, 100, 50, 0},
        {-100, -50, -100, 50, 0},
        {100, 50, 100, -50, 0},
        {100, -50, -99, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, Actor::QuitButton, frames);
}

// "CreditsBut.png": CreditsButtonClass.
void CreateCollisionActor_41(MyLevelFactory* factory)
{
    // The numbers equal the quit button's outline but are a copy of their own, so a change to one
    // does not reach the other.
    static constexpr Segment segments[] = {
        {-100, 50, 100, 50, 0},
        {-100, -50, -100, 50, 0},
        {100, 50, 100, -50, 0},
        {100, -50, -99, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, Actor::CreditsButton, frames);
}

// "keyboardIn.png": mainkeyboardinputclass.
void CreateCollisionActor_42(MyLevelFactory* factory)
{
    // The top starts at x -29 and the right side at y 29, so each is 61 long where the left and
    // bottom edges are 64. The menu's highlight uses C2, which tests by rectangle, so there the
    // full 64 by 64 square counts.
    static constexpr Segment segments[] = {
        {-29, 32, 32, 32, 0},
        {-32, -32, -32, 32, 0},
        {32, 29, 32, -32, 0},
        {32, -32, -32, -32, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, segments, {}}};
    BuildCollisionActor(factory, Actor::KeyboardHighlight, frames);
}

// "GameoverBG.png": Sprite "Gameover".
void CreateCollisionActor_43(MyLevelFactory* factory)
{
    // The rectangle spans 640 + 640 = 1280 across and 384 + 384 = 768 down, the same as the
    // level-clear picture.
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::GameOverScreen, frames);
}

// "LEVELCLEAR.png": Sprite "levelclear".
void CreateCollisionActor_44(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::LevelClearScreen, frames);
}

// "NIGHTSKY.png": Sprite "nightskypaper" ("LastLevel").
void CreateCollisionActor_45(MyLevelFactory* factory)
{
    // This backdrop is larger than the 1280 by 768 screen pictures: 1500 by 1200 about its origin.
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, Actor::NightSky, frames);
}

// "SCRAP.png": Sprite "scrap" and others ("LastLevel").
void CreateCollisionActor_46(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {100, -100, 100, -100}, {}, {}}};
    BuildCollisionActor(factory, Actor::Scrap, frames);
}

// "Junkyard.png": Sprite "wallpaper" and others ("LastLevel").
void CreateCollisionActor_47(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, Actor::Junkyard, frames);
}

// "SAW.png": LeftsawClass, RightsawClass.
void CreateCollisionActor_48(MyLevelFactory* factory)
{
    // A single run for all four frames keeps the 350 by 350 rectangle constant while the picture
    // changes.
    static constexpr FrameRun frames[] = {{0, 4, {175, -175, 175, -175}, {}, {}}};
    BuildCollisionActor(factory, Actor::Saw, frames);
}

// "SCRAP2.png": Sprite "scrap" and others ("LastLevel").
void CreateCollisionActor_49(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {100, -100, 100, -100}, {}, {}}};
    BuildCollisionActor(factory, Actor::Scrap2, frames);
}

void MyLevelFactory::CreateCollisionActors4()
{
    CreateCollisionActor_40(this);
    CreateCollisionActor_41(this);
    CreateCollisionActor_42(this);
    CreateCollisionActor_43(this);
    CreateCollisionActor_44(this);
    CreateCollisionActor_45(this);
    CreateCollisionActor_46(this);
    CreateCollisionActor_47(this);
    CreateCollisionActor_48(this);
    CreateCollisionActor_49(this);
}
