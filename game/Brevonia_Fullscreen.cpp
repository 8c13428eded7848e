/*
 * Registers the full-screen button, whose behaviour comes from its OptionsButton base.
 */
#include "Brevonia_Fullscreen.h"

BREVONIA_REGISTER_CLASS(Fullscreen)
