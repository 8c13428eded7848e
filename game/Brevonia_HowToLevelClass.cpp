/*
 * Closes the panels on entry, then polls Escape each frame to go back to the menu.
 */
#include "Brevonia_HowToLevelClass.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(HowToLevelClass)

void HowToLevelClass::OnStart()
{
    MyGame::GetInstance()->ClosePanels();
}

void HowToLevelClass::Update(float dt)
{
    (void)dt;
    if (Brevonia::IsKeyTriggered(Brevonia::Keys::Escape))
        MyGame::GetInstance()->GoToLevel(MyGame::Level_menu);
}
