#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;

// "QUIT.png": Exitclass.
void CreateCollisionActor_40(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-100, 50, 100, 50, 0},
        {-100, -50, -100, 50, 0},
        {100, 50, 100, -50, 0},
        {100, -50, -99, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, 40, frames);
}

// "CreditsBut.png": CreditsButtonClass.
void CreateCollisionActor_41(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-100, 50, 100, 50, 0},
        {-100, -50, -100, 50, 0},
        {100, 50, 100, -50, 0},
        {100, -50, -99, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, 41, frames);
}

// "keyboardIn.png": mainkeyboardinputclass.
void CreateCollisionActor_42(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-29, 32, 32, 32, 0},
        {-32, -32, -32, 32, 0},
        {32, 29, 32, -32, 0},
        {32, -32, -32, -32, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, segments, {}}};
    BuildCollisionActor(factory, 42, frames);
}

// "GameoverBG.png": Sprite "Gameover".
void CreateCollisionActor_43(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, 43, frames);
}

// "LEVELCLEAR.png": Sprite "levelclear".
void CreateCollisionActor_44(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, 44, frames);
}

// "NIGHTSKY.png": Sprite "nightskypaper" ("LastLevel").
void CreateCollisionActor_45(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, 45, frames);
}

// "SCRAP.png": Sprite "scrap" and others ("LastLevel").
void CreateCollisionActor_46(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {100, -100, 100, -100}, {}, {}}};
    BuildCollisionActor(factory, 46, frames);
}

// "Junkyard.png": Sprite "wallpaper" and others ("LastLevel").
void CreateCollisionActor_47(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, 47, frames);
}

// "SAW.png": LeftsawClass, RightsawClass.
void CreateCollisionActor_48(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 4, {175, -175, 175, -175}, {}, {}}};
    BuildCollisionActor(factory, 48, frames);
}

// "SCRAP2.png": Sprite "scrap" and others ("LastLevel").
void CreateCollisionActor_49(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {100, -100, 100, -100}, {}, {}}};
    BuildCollisionActor(factory, 49, frames);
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
