/*
 * Sends the game to the credits level when the button acts.
 */
#include "Brevonia_CreditsButtonClass.h"

BREVONIA_REGISTER_CLASS(CreditsButtonClass)

void CreditsButtonClass::Act()
{
    MyGame::GetInstance()->GoToLevel(MyGame::Level_credits);
}
