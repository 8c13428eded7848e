#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::Circle;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "HUD.png": Sprite "HUD_Bar" (HUD layer of "level0", "firstlevel", "LastLevel").
void CreateCollisionActor_0(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {50, -500, 500, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::HudBar, frames);
}

// "HP.png": Sprite "Hp" (HUD layers of the three playable levels).
void CreateCollisionActor_1(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {15, -20, 20, -15}, {}, {}}};
    BuildCollisionActor(factory, Actor::HpIcon, frames);
}

// "LIVES.png": Sprite "Lives" (HUD layers); lives icon of the shop screen.
void CreateCollisionActor_2(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {50, -50, 50, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::LivesIcon, frames);
}

// "Gold.png": GoldClass ("gold", "gold1"); Sprite "Gold" (HUD layers); gold icon of the shop screen.
void CreateCollisionActor_3(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-16, 10, 18, 10, 0},
        {-16, -12, -16, 10, 0},
        {18, 10, 18, -12, 0},
        {18, -12, -16, -12, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {13, -19, 19, -13}, segments, {}}};
    BuildCollisionActor(factory, Actor::Gold, frames);
}

// "Quiver.png": QuiverClass ("quiver"); Sprite "quiver" (HUD layers); quiver icons of the shop screen.
void CreateCollisionActor_4(MyLevelFactory* factory)
{
    static constexpr Segment segments[] = {
        {-28, 30, 27, 30, 0},
        {-28, -28, -28, 30, 0},
        {27, 30, 27, -28, 0},
        {27, -28, -28, -28, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {32, -32, 32, -32}, segments, {}}};
    BuildCollisionActor(factory, Actor::Quiver, frames);
}

// "PRAYERTOTEM.png": PrayerClass ("prayer"); Sprite "prayericon" (HUD layers).
void CreateCollisionActor_5(MyLevelFactory* factory)
{
    static constexpr Circle circles[] = {{25, 9, 19, 0}};
    static constexpr FrameRun frames[] = {{0, 1, {50, -50, 50, -50}, {}, circles}};
    BuildCollisionActor(factory, Actor::PrayerTotem, frames);
}

// "background.png": Sprite "background" ("level0", "firstlevel").
void CreateCollisionActor_6(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, Actor::Background, frames);
}

// "SKYPAPER.png": Sprite "skypaper" ("level0"), "sky" ("firstlevel").
void CreateCollisionActor_7(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {600, -750, 750, -600}, {}, {}}};
    BuildCollisionActor(factory, Actor::SkyPaper, frames);
}

// "Sign.png": Sprite "direction" ("level0"); signs of "LastLevel".
void CreateCollisionActor_8(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {75, -75, 75, -75}, {}, {}}};
    BuildCollisionActor(factory, Actor::Sign, frames);
}

// "platform.png": platform tiles, Sprite "platform" and others ("level0", "firstlevel").
void CreateCollisionActor_9(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {50, -50, 50, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::PlatformTile, frames);
}

void MyLevelFactory::CreateCollisionActors0()
{
    CreateCollisionActor_0(this);
    CreateCollisionActor_1(this);
    CreateCollisionActor_2(this);
    CreateCollisionActor_3(this);
    CreateCollisionActor_4(this);
    CreateCollisionActor_5(this);
    CreateCollisionActor_6(this);
    CreateCollisionActor_7(this);
    CreateCollisionActor_8(this);
    CreateCollisionActor_9(this);
}
