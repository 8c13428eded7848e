#include "Brevonia_menulevel.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(menulevel)

void menulevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.paused = false;
    game.optionsOpen = false;
    game.levelClear1 = false;
    game.levelClear2 = false;
    if (game.gameCleared)
        return;
    game.lives = 2;
    game.hp = 4;
    game.prayers = 0;
    game.flyingEnemy1Defeated = 0;
    game.rapidfires = 0;
    game.bossDefeated = 0;
    game.flyingEnemyBDefeated = 0;
    game.finalBossKills = 0;
}

void menulevel::Update(float dt)
{
    (void)dt;
    if (Brevonia::IsKeyTriggered(Brevonia::Keys::Escape))
        MyGame::GetInstance()->Exit();
}
