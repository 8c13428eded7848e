/*
 * Requests the menu level on a key or click, then updates GoMain, which requests the same level
 * after its wait.
 */
#include "Brevonia_Credits.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(Credits)

void Credits::Update(float dt)
{
    using namespace Brevonia;
    if (IsKeyTriggered(Keys::Space) || IsKeyTriggered(Keys::Escape) || IsKeyTriggered(Keys::Enter) ||
        IsButtonTriggered(Buttons::Left) || IsButtonTriggered(Buttons::Right))
        MyGame::GetInstance()->GoToLevel(MyGame::Level_menu);
    GoMain().Update(dt);
}
