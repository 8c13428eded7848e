#include "Brevonia_GameClearLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(GameClearLevel)

void GameClearLevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.paused = false;
    game.optionsOpen = false;
    game.hp = 5;
    game.bossDefeated = 0;
    game.flyingEnemyBDefeated = 0;
    game.finalBossKills = 0;
    game.flyingEnemy1Defeated = 0;
    game.levelClear1 = false;
    game.levelClear2 = false;
    game.gameCleared = true;
}
