/*
 * Registers the button; OptionsButton and FullScreenJob supply what it does.
 */
#include "Brevonia_lvl1Fullscreen.h"

BREVONIA_REGISTER_CLASS(lvl1Fullscreen)
