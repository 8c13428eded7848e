/*
 * Records progress by visits: the first start sets levelClear1, later ones levelClear2, until
 * ClearLevelClears or OnGameStart resets both.
 */
#include "Brevonia_LevelclearLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(LevelclearLevel)

void LevelclearLevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    if (!game.levelClear1)
        game.levelClear1 = true;
    else
        game.levelClear2 = true;
    game.ClosePanels();
}
