#include "Brevonia_GameOverLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(GameOverLevel)

void GameOverLevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.paused = false;
    game.optionsOpen = false;
    game.hp = 5;
    game.lives = 2;
    game.gold = 0;
    game.prayers = 0;
    game.flyingEnemy1Defeated = 0;
    game.rapidfires = 0;
    game.bossDefeated = 0;
    game.flyingEnemyBDefeated = 0;
    game.finalBossKills = 0;
    game.levelClear1 = false;
    game.levelClear2 = false;
}
