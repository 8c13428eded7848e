/*
 * Builds the last seven collision actors and holds the entry point that creates the whole set.
 * CreateCollisionActors runs the numbered batches first and then calls builders 60 to 66 itself,
 * so actors 30 to 66 are built in ascending order.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
namespace Actor = Brevonia::Content::Actor;

// "w.png": key hint ("firstlevel").
void CreateCollisionActor_60(MyLevelFactory* factory)
{
    // No actor here has segments, which is why Segment is not imported. Giving one an outline
    // needs that using declaration and a static constexpr table declared before the frames,
    // because a constexpr run can refer to a local array only if the array is static.
    static constexpr FrameRun frames[] = {{0, 1, {25, -25, 25, -25}, {}, {}}};
    BuildCollisionActor(factory, Actor::KeyW, frames);
}

// "a.png": key hint ("firstlevel").
void CreateCollisionActor_61(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {25, -25, 25, -25}, {}, {}}};
    BuildCollisionActor(factory, Actor::KeyA, frames);
}

// "whitebg.png": Sprite "BG" (opening screen).
void CreateCollisionActor_62(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {500, -750, 750, -500}, {}, {}}};
    BuildCollisionActor(factory, Actor::WhiteBackdrop, frames);
}

// "Marrowgate.png": MarrowLogoClass (opening screen).
void CreateCollisionActor_63(MyLevelFactory* factory)
{
    // The logo's rectangle is wide and flat, 800 by 180.
    static constexpr FrameRun frames[] = {{0, 1, {90, -400, 400, -90}, {}, {}}};
    BuildCollisionActor(factory, Actor::MarrowLogo, frames);
}

// "Corvask.png": CorvLogoClass (opening screen).
void CreateCollisionActor_64(MyLevelFactory* factory)
{
    // At 762 + 762 = 1524 wide, this logo reaches 12 units past each side of the 1500 wide white
    // backdrop.
    static constexpr FrameRun frames[] = {{0, 1, {222, -762, 762, -222}, {}, {}}};
    BuildCollisionActor(factory, Actor::CorvLogo, frames);
}

// "Credits.png": the credits screen's sprite.
void CreateCollisionActor_65(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::CreditsScreen, frames);
}

// "Gameclear.png": the game-clear screen's sprite.
void CreateCollisionActor_66(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::GameClearScreen, frames);
}

// Nothing here records that the actors were built, so a second call runs every builder again on
// the same factory.
void MyLevelFactory::CreateCollisionActors()
{
    CreateCollisionActors0();
    CreateCollisionActors1();
    CreateCollisionActors2();
    CreateCollisionActors3();
    CreateCollisionActors4();
    CreateCollisionActors5();
    // These seven have no batch function of their own. Builders do not register themselves, so a
    // new one takes effect only once a call to it is added here or in a batch.
    CreateCollisionActor_60(this);
    CreateCollisionActor_61(this);
    CreateCollisionActor_62(this);
    CreateCollisionActor_63(this);
    CreateCollisionActor_64(this);
    CreateCollisionActor_65(this);
    CreateCollisionActor_66(this);
}
