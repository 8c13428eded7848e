/*
 * Leaves the opening screen for the menu, either through the timed Gomain machine or on a key or
 * click. Both ways request the same level.
 */
#include "Brevonia_OpeningClass.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(OpeningClass)

void OpeningClass::Update(float dt)
{
    Gomain().Update(dt);
    using namespace Brevonia;
    if (IsKeyTriggered(Keys::Enter) || IsKeyTriggered(Keys::Escape) || IsKeyTriggered(Keys::Space) ||
        IsButtonTriggered(Buttons::Left) || IsButtonTriggered(Buttons::Right))
        MyGame::GetInstance()->GoToLevel(MyGame::Level_menu);
}
