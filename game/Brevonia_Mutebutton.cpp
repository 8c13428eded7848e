/*
 * Registers the mute button; OptionsButton and MuteJob supply its behaviour.
 */
#include "Brevonia_Mutebutton.h"

BREVONIA_REGISTER_CLASS(Mutebutton)
