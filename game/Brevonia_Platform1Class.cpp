/*
 * Registers the platform; movementSM moves it and archerSM carries the archer.
 */
#include "Brevonia_Platform1Class.h"

BREVONIA_REGISTER_CLASS(Platform1Class)
