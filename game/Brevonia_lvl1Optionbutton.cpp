/*
 * Registers the button; PauseButton and OptionsJob supply what it does.
 */
#include "Brevonia_lvl1Optionbutton.h"

BREVONIA_REGISTER_CLASS(lvl1Optionbutton)
