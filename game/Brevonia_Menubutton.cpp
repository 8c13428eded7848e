/*
 * Registers the main-menu button; PauseButton and MainMenuJob supply its behaviour.
 */
#include "Brevonia_Menubutton.h"

BREVONIA_REGISTER_CLASS(Menubutton)
