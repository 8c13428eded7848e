/*
 * Builds ten collision actors: eight buttons, a cursor and a menu picture. Each builder passes the
 * factory, an actor identifier and a constant table to BuildCollisionActor, and the member
 * function at the end runs the builders in number order. A table entry holds a first frame and a
 * frame count, a rectangle as top, left, right, bottom with y upwards, and line segments where the
 * actor has them. Whether a sprite is met by its rectangle or by its segments is decided by its
 * collision set, not here.
 */
#include "Brevonia_CollisionActorBuilder.h"
#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

using CollisionActorBuilder::BuildCollisionActor;
using CollisionActorBuilder::FrameRun;
using CollisionActorBuilder::Segment;
namespace Actor = Brevonia::Content::Actor;

// "Resume.png": Resumebutton, lvl1Resumebutton.
void CreateCollisionActor_30(MyLevelFactory* factory)
{
    // One run covers both frames, so the hit area does not change with the picture: 100 - (-100) =
    // 200 wide and 50 - (-50) = 100 high.
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::ResumeButton, frames);
}

// "Mute.png": Mutebutton, lvl1Mutebutton, mainmuteClass.
void CreateCollisionActor_31(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::MuteButton, frames);
}

// "MAINMENU.png": Menubutton, lvl1Menubutton.
void CreateCollisionActor_32(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::MainMenuButton, frames);
}

// "FullScreen.png": Fullscreen, lvl1Fullscreen, mainFullscreen.
void CreateCollisionActor_33(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::FullScreenButton, frames);
}

// "Options.png": Optionbutton, lvl1Optionbutton, mainoptionClass.
void CreateCollisionActor_34(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::OptionsButton, frames);
}

// "HOWTO.png": pausehowtoClass, lvl1pausehowtoClass; HowtoClass on the menu screen.
void CreateCollisionActor_35(MyLevelFactory* factory)
{
    // The outline's top lies at y 49, one unit below the rectangle's 50. The pause set's how-to
    // button uses C5, which tests by rectangle, so there the full 200 by 100 area counts and these
    // lines matter only to a sprite with a TestShapes set.
    static constexpr Segment segments[] = {
        {-100, 49, 100, 49, 0},
        {-100, -50, -100, 49, 0},
        {100, 49, 100, -50, 0},
        {100, -50, -100, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, Actor::HowToButton, frames);
}

// "Return.png": ReturnClass, lvl1ReturnClass, mainReturnClass.
void CreateCollisionActor_36(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, {}, {}}};
    BuildCollisionActor(factory, Actor::ReturnButton, frames);
}

// "cursor.png": CursorClass.
void CreateCollisionActor_37(MyLevelFactory* factory)
{
    // All 25 frames share one 64 by 64 square about the origin, so the animation does not shift
    // what the cursor touches.
    static constexpr FrameRun frames[] = {{0, 25, {32, -32, 32, -32}, {}, {}}};
    BuildCollisionActor(factory, Actor::Cursor, frames);
}

// "MENU.png": Sprite "menu" (menu backdrop); HowtoClass on the how-to screen; Sprite "background" of the shop screen.
void CreateCollisionActor_38(MyLevelFactory* factory)
{
    static constexpr FrameRun frames[] = {{0, 1, {384, -640, 640, -384}, {}, {}}};
    BuildCollisionActor(factory, Actor::Menu, frames);
}

// "PLAY.png": StartClass.
void CreateCollisionActor_39(MyLevelFactory* factory)
{
    // Each row is one edge: start x, start y, end x, end y and a last field. The left edge is at
    // -99 while the rectangle reaches -100, which makes the outline 199 wide.
    static constexpr Segment segments[] = {
        {-99, 50, 100, 50, 0},
        {-99, -50, -99, 50, 0},
        {100, 50, 100, -50, 0},
        {100, -50, -99, -50, 0},
    };
    static constexpr FrameRun frames[] = {{0, 2, {50, -100, 100, -50}, segments, {}}};
    BuildCollisionActor(factory, Actor::PlayButton, frames);
}

void MyLevelFactory::CreateCollisionActors3()
{
    CreateCollisionActor_30(this);
    CreateCollisionActor_31(this);
    CreateCollisionActor_32(this);
    CreateCollisionActor_33(this);
    CreateCollisionActor_34(this);
    CreateCollisionActor_35(this);
    CreateCollisionActor_36(this);
    CreateCollisionActor_37(this);
    CreateCollisionActor_38(this);
    CreateCollisionActor_39(this);
}
