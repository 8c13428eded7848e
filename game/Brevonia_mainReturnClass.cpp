/*
 * Clears optionsOpen, which also sends the keyboard highlight back to start.
 */
#include "Brevonia_mainReturnClass.h"

BREVONIA_REGISTER_CLASS(mainReturnClass)

void mainReturnClass::Act()
{
    MyGame::GetInstance()->optionsOpen = false;
}
