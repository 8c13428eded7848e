/*
 * Sets up the application and keeps the run variables that the levels share. OnGameStart gives all
 * of them their start values, while the Clear methods reset only one group each, so a screen can
 * keep the rest. OnUpdate turns Escape into pausing or resuming, and OnContact hands each contact
 * to the rules of the current level.
 */
#include "Brevonia_MyGame.h"

#include "Input_Keyboard.h"
#include "Physics_PhysicsEngine.h"

Engine::ApplicationSettings MyGame::GetStartSettings()
{
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 100;
    settings.samples = 0;
    settings.fullScreen = true;
    settings.vsync = false;
    return settings;
}

MyGame::MyGame(Marrowgate::LevelFactory* factory, const Engine::ApplicationSettings& settings,
               uint32_t startLevel)
    : Marrowgate::Game(factory, settings, startLevel)
{
    SetDesiredFrameRate(60.0);
    LockFrameRate(true);
    SetMasterVolume(1.0f);
    GetPhysicsEngine()->SetScale(15.0f);
    GetPhysicsEngine()->SetAccuracy(200);
    SetTitle("Brevonia");
    SetIcon(GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
}

MyGame::~MyGame() = default;

void MyGame::Save(Core::File& file)
{
    Marrowgate::Game::Save(file);
}

void MyGame::Load(Core::File& file)
{
    Marrowgate::Game::Load(file);
}

MyGame* MyGame::GetInstance()
{
    // The cast is unchecked, so the running game must be a MyGame.
    return static_cast<MyGame*>(Marrowgate::Game::GetInstance());
}

void MyGame::OnGameStart()
{
    gold = 0;
    lives = 2;
    hp = 4;
    bossDefeated = 0;
    prayers = 0;
    flyingEnemy1Defeated = 0;
    paused = false;
    optionsOpen = false;
    levelClear1 = false;
    levelClear2 = false;
    rapidfires = 0;
    flyingEnemyBDefeated = 0;
    finalBossKills = 0;
    muted = false;
    gameCleared = false;
    howtoOpen = false;
}

void MyGame::ClosePanels()
{
    paused = false;
    optionsOpen = false;
    howtoOpen = false;
}

// A finalBossKills of 2 left over from an earlier run would let WinSM win the last level at once.
void MyGame::ClearDefeats()
{
    bossDefeated = 0;
    flyingEnemy1Defeated = 0;
    flyingEnemyBDefeated = 0;
    finalBossKills = 0;
}

void MyGame::ClearPowerUps()
{
    prayers = 0;
    rapidfires = 0;
}

void MyGame::ClearLevelClears()
{
    levelClear1 = false;
    levelClear2 = false;
}

void MyGame::OnUpdate(float dt)
{
    (void)dt;
    Input::Keyboard* keyboard = Input::GetKeyboard();
    // Only the press counts; a held key must not flip the pause on every frame.
    if (keyboard == nullptr || !keyboard->IsTriggered(Input::KeyEscape))
        return;
    // Resuming also closes the options and how-to panels, while pausing opens neither of them.
    if (paused)
        ClosePanels();
    else
        paused = true;
}

bool MyGame::OnContact(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution, float& friction)
{
    switch (GetCurrentLevelIndex()) {
    case Level_level0:
        return ApplyContactRules_level0(a, b, restitution, friction);
    case Level_LastLevel:
        return ApplyContactRules_LastLevel(a, b, restitution, friction);
    case Level_firstlevel:
        return ApplyContactRules_firstlevel(a, b, restitution, friction);
    default:
        // Screens without contact rules accept the contact and leave restitution and friction as
        // they came in.
        return true;
    }
}
