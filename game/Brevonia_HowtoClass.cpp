/*
 * Supplies the action of the how-to button: a change to the how-to level.
 */
#include "Brevonia_HowtoClass.h"

BREVONIA_REGISTER_CLASS(HowtoClass)

void HowtoClass::Act()
{
    MyGame::GetInstance()->GoToLevel(MyGame::Level_Howto);
}
