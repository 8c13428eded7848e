/*
 * Resets the run's counters and records in MyGame, so that the next play-through does not inherit
 * them.
 */
#include "Brevonia_GameOverLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(GameOverLevel)

void GameOverLevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.ClosePanels();
    game.hp = 5;
    // FirstLevelClass ends the run below 0, so 2 allows three deaths.
    game.lives = 2;
    game.gold = 0;
    game.ClearPowerUps();
    game.ClearDefeats();
    game.ClearLevelClears();
}
