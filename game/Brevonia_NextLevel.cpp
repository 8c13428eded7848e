#include "Brevonia_NextLevel.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(NextLevel)

void NextLevel::Update(float dt)
{
    (void)dt;
    if (!GetCollisionResults().IsCollidedWithSprite("cursor", false))
    {
        SetCurrentFrameIndex(0, false);
        return;
    }
    if (Brevonia::IsButtonTriggered(Brevonia::Buttons::Left))
    {
        MyGame& game = *MyGame::GetInstance();
        game.GoToLevel(game.levelClear2 ? MyGame::Level_LastLevel : MyGame::Level_level0);
    }
    SetCurrentFrameIndex(1, false);
}
