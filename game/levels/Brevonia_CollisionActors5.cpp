/*
 * Builds the collision actors of the two final bosses, a teleport, a wall, the ignition platform,
 * the shop's buttons and one of its pictures, and a key hint. The first five have segments, the
 * rest only a rectangle. For a sprite with a TestShapes set those segments decide the contact, and
 * several of them are much smaller than the frame or off its centre, so resizing the rectangle
 * alone does not move what such a sprite touches.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "RIGHTBOSS.png": FinalBossRightClass.
void CreateCollisionActor_50(MyLevelFactory* factory)
{
    // The outline is 212 wide, from x -132 to 80, inside a 280 by 280 frame, and lies left of and
    // below the centre. The point (100, 0) is therefore inside the rectangle but outside the
    // shape.
    static constexpr Segment segments[] = {
        {-132, 33, 80, 33, 0},
        {-132, -80, -132, 32, 0},
        {80, 31, 80, -81, 0},
        {80, -81, -132, -81, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {140, -140, 140, -140}, segments, {}}};
    BuildCollisionActor(factory, Actor::RightBoss, frames);
}

// "LEFTBOSS.png": FinalBossLeftClass.
void CreateCollisionActor_51(MyLevelFactory* factory)
{
    // This is close to the right boss's outline mirrored about x 0, -81 to 131 against -132 to 80,
    // but not exactly: the bottom is at -79, not -81. Flipping the signs of one table does not
    // give the other.
    static constexpr Segment segments[] = {
        {-81, 33, 131, 33, 0},
        {-81, -79, -81, 33, 0},
        {131, 33, 131, -79, 0},
        {131, -79, -81, -79, 0},
    };
    static constexpr FrameRun frames[] = {{0, 1, {140, -140, 140, -140}, segments, {}}};
    BuildCollisionActor(factory, Actor::LeftBoss, frames);
}

// "TELEPORT.png": TeleportClass.
void CreateCollisionActor_52(MyLevelFactory* factory)
{
    // The only shape is one horizontal line, 58 - (-93) = 151 long, just below the centre. Under
    // the TestShapes sets of the final level's teleports, the rest of the 250 by 250 frame is not
    // a contact.
    static constexpr Segment segments[] = {
        {-93, -8, 58, -8, 0},
    };
    static constexpr FrameRun frames[] = {{0, 3, {125, -125, 125, -125}, segments, {}}};
    BuildCollisionActor(factory, Actor::Teleport, frames);
}

// "WALL.png": WallClass; Sprite "wall".
void CreateCollisionActor_53(MyLevelFactory* factory)
{
    // The final level's closing wall uses Profile7, a TestShapes set, so these lines count and not
    // the 200 by 2000 frame. They stand 27 units inside the frame's left edge and 23 inside its
    // right.
    static constexpr Segment segments[] = {
        {-73, 961, 77, 961, 1},
        {-73, -898, -73, 961, 1},
        {77, 961, 77, -898, 1},
        {77, -898, -73, -898, 1},
    };
    static constexpr FrameRun frames[] = {{0, 1, {1000, -100, 100, -1000}, segments, {}}};
    BuildCollisionActor(factory, Actor::Wall, frames);
}

// "IGNITION.png": IgnitionplatClass.
void CreateCollisionActor_54(MyLevelFactory* factory)
{
    // The first four rows trace the 108 by 32 rectangle exactly, and the last two add lines inside
    // it at y -10 and -4. The last field differs from row to row, 1 for the sides and the bottom
    // and 0 for the others, so it must stay with its row when rows are moved.
    static constexpr Segment segments[] = {
        {-54, 16, 54, 16, 0},
        {-54, -16, -54, 16, 1},
        {54, 16, 54, -16, 1},
        {54, -16, -54, -16, 1},
        {-53, -10, 53, -10, 0},
        {-54, -4, 53, -4, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {16, -54, 54, -16}, segments, {}}};
    BuildCollisionActor(factory, Actor::IgnitionPlatform, frames);
}

// "Animation4.png": BuyLife.
void CreateCollisionActor_55(MyLevelFactory* factory)
{
    // No outline is needed for the shop's buttons, since their set C2 tests by rectangle.
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::BuyLifeButton, frames);
}

// "Animation5.png": BuyQuiver.
void CreateCollisionActor_56(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::BuyQuiverButton, frames);
}

// "Animation6.png": NextLevel.
void CreateCollisionActor_57(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::NextLevelButton, frames);
}

// "LIVESUP.png": a Sprite of the shop screen.
void CreateCollisionActor_58(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {50, -50, 50, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::LivesUp, frames);
}

// "d.png": key hint Sprite "D" ("firstlevel").
void CreateCollisionActor_59(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {25, -25, 25, -25}, {}, {}}};
    BuildCollisionActor(factory, Actor::KeyD, frames);
}

void MyLevelFactory::CreateCollisionActors5()
{
    CreateCollisionActor_50(this);
    CreateCollisionActor_51(this);
    CreateCollisionActor_52(this);
    CreateCollisionActor_53(this);
    CreateCollisionActor_54(this);
    CreateCollisionActor_55(this);
    CreateCollisionActor_56(this);
    CreateCollisionActor_57(this);
    CreateCollisionActor_58(this);
    CreateCollisionActor_59(this);
}
