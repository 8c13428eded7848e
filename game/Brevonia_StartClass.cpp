/*
 * Registers the menu button, whose action goes to the first level.
 */
#include "Brevonia_StartClass.h"

BREVONIA_REGISTER_CLASS(StartClass)

void StartClass::Act()
{
    MyGame::GetInstance()->GoToLevel(MyGame::Level_firstlevel);
}
