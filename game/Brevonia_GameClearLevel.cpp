/*
 * Clears the defeat and level-clear records while leaving gameCleared set; lives, gold and
 * power-ups are not assigned here.
 */
#include "Brevonia_GameClearLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(GameClearLevel)

void GameClearLevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.ClosePanels();
    game.hp = 5;
    game.ClearDefeats();
    game.ClearLevelClears();
    game.gameCleared = true;
}
