/*
 * Registers the button; PauseButton and MainMenuJob supply what it does.
 */
#include "Brevonia_lvl1Menubutton.h"

BREVONIA_REGISTER_CLASS(lvl1Menubutton)
