#pragma once

// The 67 collision actors: their names, and one builder per actor that
// creates it in the factory's table slot, fills its animations and frames,
// and hands it to the game.
//
// An actor gives one sprite kind (one sprite sheet) its collision shapes. Its
// number is its slot in MyLevelFactory::collisionActors, its place in the
// game's list of collision assets and the index a level row records for its
// sprite (SpriteRow::actor), also when the sprite gets no collision object.
// Each name is its sheet's; the builder in Brevonia_CollisionActors<n>.cpp
// lists the classes and named sprites that use it.

#include <cstdint>

class MyLevelFactory;

namespace Brevonia::Content::Actor
{
    // The HUD bar and its icons; gold, quiver and prayer statue are pickups as well.
    inline constexpr int32_t HudBar = 0;
    inline constexpr int32_t HpIcon = 1;
    inline constexpr int32_t LivesIcon = 2;
    inline constexpr int32_t Gold = 3;
    inline constexpr int32_t Quiver = 4;
    inline constexpr int32_t PrayerTotem = 5;
    // Scenery of "level0" and "firstlevel".
    inline constexpr int32_t Background = 6;
    inline constexpr int32_t SkyPaper = 7;
    inline constexpr int32_t Sign = 8;
    inline constexpr int32_t PlatformTile = 9;
    // The moving and touch platforms.
    inline constexpr int32_t MovingPlatform = 10;
    inline constexpr int32_t Enemy = 11;
    inline constexpr int32_t Totem = 12;
    inline constexpr int32_t FlyingEnemy = 13;
    // The portals' flag.
    inline constexpr int32_t Flag = 14;
    inline constexpr int32_t Danger = 15;
    inline constexpr int32_t Checkpoint = 16;
    inline constexpr int32_t Grass = 17;
    inline constexpr int32_t Herb = 18;
    inline constexpr int32_t Holder = 19;
    inline constexpr int32_t Fireball = 20;
    inline constexpr int32_t Boss = 21;
    inline constexpr int32_t GoldChunk = 22;
    inline constexpr int32_t RedHerb = 23;
    inline constexpr int32_t AuraSphere = 24;
    inline constexpr int32_t DeathScreen = 25;
    // Her six sheets, one per animation.
    inline constexpr int32_t Archer = 26;
    inline constexpr int32_t Arrow = 27;
    inline constexpr int32_t Travelator = 28;
    // The pause panel and its buttons (the mute, full-screen, options,
    // how-to and return buttons serve the menu's options panel as well).
    inline constexpr int32_t PauseScreen = 29;
    inline constexpr int32_t ResumeButton = 30;
    inline constexpr int32_t MuteButton = 31;
    inline constexpr int32_t MainMenuButton = 32;
    inline constexpr int32_t FullScreenButton = 33;
    inline constexpr int32_t OptionsButton = 34;
    inline constexpr int32_t HowToButton = 35;
    inline constexpr int32_t ReturnButton = 36;
    inline constexpr int32_t Cursor = 37;
    // The menu picture: the menu's backdrop, the how-to and shop screens'.
    inline constexpr int32_t Menu = 38;
    inline constexpr int32_t PlayButton = 39;
    inline constexpr int32_t QuitButton = 40;
    inline constexpr int32_t CreditsButton = 41;
    // The menu's keyboard highlight.
    inline constexpr int32_t KeyboardHighlight = 42;
    inline constexpr int32_t GameOverScreen = 43;
    inline constexpr int32_t LevelClearScreen = 44;
    // "LastLevel".
    inline constexpr int32_t NightSky = 45;
    inline constexpr int32_t Scrap = 46;
    inline constexpr int32_t Junkyard = 47;
    inline constexpr int32_t Saw = 48;
    inline constexpr int32_t Scrap2 = 49;
    inline constexpr int32_t RightBoss = 50;
    inline constexpr int32_t LeftBoss = 51;
    inline constexpr int32_t Teleport = 52;
    inline constexpr int32_t Wall = 53;
    inline constexpr int32_t IgnitionPlatform = 54;
    // The shop's buttons and its lives picture.
    inline constexpr int32_t BuyLifeButton = 55;
    inline constexpr int32_t BuyQuiverButton = 56;
    inline constexpr int32_t NextLevelButton = 57;
    inline constexpr int32_t LivesUp = 58;
    // The key hints of "firstlevel".
    inline constexpr int32_t KeyD = 59;
    inline constexpr int32_t KeyW = 60;
    inline constexpr int32_t KeyA = 61;
    // The opening, credits and game-clear screens.
    inline constexpr int32_t WhiteBackdrop = 62;
    inline constexpr int32_t MarrowLogo = 63;
    inline constexpr int32_t CorvLogo = 64;
    inline constexpr int32_t CreditsScreen = 65;
    inline constexpr int32_t GameClearScreen = 66;
}

#define BREVONIA_DECLARE_ACTOR(n) void CreateCollisionActor_##n(MyLevelFactory* factory);
BREVONIA_DECLARE_ACTOR(0) BREVONIA_DECLARE_ACTOR(1) BREVONIA_DECLARE_ACTOR(2) BREVONIA_DECLARE_ACTOR(3)
BREVONIA_DECLARE_ACTOR(4) BREVONIA_DECLARE_ACTOR(5) BREVONIA_DECLARE_ACTOR(6) BREVONIA_DECLARE_ACTOR(7)
BREVONIA_DECLARE_ACTOR(8) BREVONIA_DECLARE_ACTOR(9) BREVONIA_DECLARE_ACTOR(10) BREVONIA_DECLARE_ACTOR(11)
BREVONIA_DECLARE_ACTOR(12) BREVONIA_DECLARE_ACTOR(13) BREVONIA_DECLARE_ACTOR(14) BREVONIA_DECLARE_ACTOR(15)
BREVONIA_DECLARE_ACTOR(16) BREVONIA_DECLARE_ACTOR(17) BREVONIA_DECLARE_ACTOR(18) BREVONIA_DECLARE_ACTOR(19)
BREVONIA_DECLARE_ACTOR(20) BREVONIA_DECLARE_ACTOR(21) BREVONIA_DECLARE_ACTOR(22) BREVONIA_DECLARE_ACTOR(23)
BREVONIA_DECLARE_ACTOR(24) BREVONIA_DECLARE_ACTOR(25) BREVONIA_DECLARE_ACTOR(26) BREVONIA_DECLARE_ACTOR(27)
BREVONIA_DECLARE_ACTOR(28) BREVONIA_DECLARE_ACTOR(29) BREVONIA_DECLARE_ACTOR(30) BREVONIA_DECLARE_ACTOR(31)
BREVONIA_DECLARE_ACTOR(32) BREVONIA_DECLARE_ACTOR(33) BREVONIA_DECLARE_ACTOR(34) BREVONIA_DECLARE_ACTOR(35)
BREVONIA_DECLARE_ACTOR(36) BREVONIA_DECLARE_ACTOR(37) BREVONIA_DECLARE_ACTOR(38) BREVONIA_DECLARE_ACTOR(39)
BREVONIA_DECLARE_ACTOR(40) BREVONIA_DECLARE_ACTOR(41) BREVONIA_DECLARE_ACTOR(42) BREVONIA_DECLARE_ACTOR(43)
BREVONIA_DECLARE_ACTOR(44) BREVONIA_DECLARE_ACTOR(45) BREVONIA_DECLARE_ACTOR(46) BREVONIA_DECLARE_ACTOR(47)
BREVONIA_DECLARE_ACTOR(48) BREVONIA_DECLARE_ACTOR(49) BREVONIA_DECLARE_ACTOR(50) BREVONIA_DECLARE_ACTOR(51)
BREVONIA_DECLARE_ACTOR(52) BREVONIA_DECLARE_ACTOR(53) BREVONIA_DECLARE_ACTOR(54) BREVONIA_DECLARE_ACTOR(55)
BREVONIA_DECLARE_ACTOR(56) BREVONIA_DECLARE_ACTOR(57) BREVONIA_DECLARE_ACTOR(58) BREVONIA_DECLARE_ACTOR(59)
BREVONIA_DECLARE_ACTOR(60) BREVONIA_DECLARE_ACTOR(61) BREVONIA_DECLARE_ACTOR(62) BREVONIA_DECLARE_ACTOR(63)
BREVONIA_DECLARE_ACTOR(64) BREVONIA_DECLARE_ACTOR(65) BREVONIA_DECLARE_ACTOR(66)
#undef BREVONIA_DECLARE_ACTOR
