/*
 * Tells the game instance to exit when the button acts.
 */
#include "Brevonia_Exitclass.h"

BREVONIA_REGISTER_CLASS(Exitclass)

void Exitclass::Act()
{
    MyGame::GetInstance()->Exit();
}
