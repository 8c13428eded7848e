/*
 * Sets optionsOpen, which also moves the keyboard highlight to the panel.
 */
#include "Brevonia_mainoptionClass.h"

BREVONIA_REGISTER_CLASS(mainoptionClass)

void mainoptionClass::Act()
{
    MyGame::GetInstance()->optionsOpen = true;
}
