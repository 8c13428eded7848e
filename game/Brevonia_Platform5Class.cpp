/*
 * Registers the lift; movementSM moves it and archerSM carries the archer.
 */
#include "Brevonia_Platform5Class.h"

BREVONIA_REGISTER_CLASS(Platform5Class)
