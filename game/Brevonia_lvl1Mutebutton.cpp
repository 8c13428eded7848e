/*
 * Registers the button; OptionsButton and MuteJob supply what it does.
 */
#include "Brevonia_lvl1Mutebutton.h"

BREVONIA_REGISTER_CLASS(lvl1Mutebutton)
