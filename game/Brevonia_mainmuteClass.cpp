/*
 * Registers the button and hands its action to the shared ToggleMute.
 */
#include "Brevonia_mainmuteClass.h"

BREVONIA_REGISTER_CLASS(mainmuteClass)

void mainmuteClass::Act()
{
    Brevonia::ToggleMute();
}
