/*
 * Registers the options button; PauseButton and OptionsJob supply its behaviour.
 */
#include "Brevonia_Optionbutton.h"

BREVONIA_REGISTER_CLASS(Optionbutton)
