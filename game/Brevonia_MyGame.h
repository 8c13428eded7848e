#pragma once

// The game's application: the window, frame-rate, audio and physics settings,
// the start level, the run variables of a play-through that every game class
// reads and writes through MyGame::GetInstance, the Escape pause, and the
// routing of physics contacts to the current playable level's rules.

#include "Marrowgate_Game.h"

#include <cstdint>

namespace Marrowgate
{
    class GameObject;
}

class MyGame : public Marrowgate::Game
{
public:
    // Level indices of the game (the level factory's table).
    enum LevelIndex : uint32_t
    {
        Level_level0 = 0,
        Level_menu = 1,
        Level_Howto = 2,
        Level_Gameover = 3,
        Level_LevelClear = 4,
        Level_LastLevel = 5,
        Level_intermediate = 6,
        Level_firstlevel = 7,
        Level_opening = 8,
        Level_credits = 9,
        Level_gameclear = 10
    };

    // The window the game asks for: 1024 by 768 at 100 Hz, full screen, no
    // vertical sync (a display without that mode keeps a window).
    static Engine::ApplicationSettings GetStartSettings();

    // Builds the window and engines, then sets 60 frames per second with the
    // lock on, master volume 1, physics scale 15 and accuracy 200, the title
    // and the icon.
    MyGame(Marrowgate::LevelFactory* factory, const Engine::ApplicationSettings& settings,
           uint32_t startLevel = Level_opening);
    ~MyGame() override;

    // The run variables are not part of a saved game: these only forward.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void OnGameStart() override;
    void OnUpdate(float dt) override;
    bool OnContact(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                   float& friction) override;

    // The running game; keeps no reference.
    static MyGame* GetInstance();

    // The contact rules of the three playable levels (one file each).
    bool ApplyContactRules_level0(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                                  float& friction);
    bool ApplyContactRules_LastLevel(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                                     float& friction);
    bool ApplyContactRules_firstlevel(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                                      float& friction);

    // The groups of run variables that screens and levels reset together.
    // paused, optionsOpen and howtoOpen false: the pause ends with its
    // panels, so that none of them outlives its level.
    void ClosePanels();
    // bossDefeated, flyingEnemy1Defeated, flyingEnemyBDefeated and
    // finalBossKills 0.
    void ClearDefeats();
    // prayers and rapidfires 0.
    void ClearPowerUps();
    // levelClear1 and levelClear2 false.
    void ClearLevelClears();

    // Run variables, in their declared order; OnGameStart gives them their
    // start values.
    int32_t gold = 0;
    int32_t lives = 2;
    int32_t hp = 4;
    int32_t bossDefeated = 0;
    int32_t prayers = 0;
    int32_t flyingEnemy1Defeated = 0;
    bool paused = false;
    bool optionsOpen = false;
    bool levelClear1 = false;
    bool levelClear2 = false;
    int32_t rapidfires = 0;
    int32_t flyingEnemyBDefeated = 0;
    int32_t finalBossKills = 0;
    bool muted = false;
    bool gameCleared = false;
    bool howtoOpen = false;
};
