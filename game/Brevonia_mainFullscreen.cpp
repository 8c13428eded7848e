/*
 * Registers the button and hands its action to the shared ToggleFullScreen.
 */
#include "Brevonia_mainFullscreen.h"

BREVONIA_REGISTER_CLASS(mainFullscreen)

void mainFullscreen::Act()
{
    Brevonia::ToggleFullScreen();
}
