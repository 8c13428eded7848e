/*
 * Handles the shop's next-level button. A click picks the level from levelClear2 alone, so after
 * only one cleared level it leads to level0.
 */
#include "Brevonia_NextLevel.h"

#include "Brevonia_Buttons.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(NextLevel)

void NextLevel::Update(float dt)
{
    (void)dt;
    if (Brevonia::IsClickedOn(*this))
    {
        MyGame& game = *MyGame::GetInstance();
        game.GoToLevel(game.levelClear2 ? MyGame::Level_LastLevel : MyGame::Level_level0);
    }
    Brevonia::ShowHover(*this, Brevonia::IsUnderCursor(*this));
}
