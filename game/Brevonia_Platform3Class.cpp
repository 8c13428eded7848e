/*
 * Registers the lift; movementSM moves it and archerSM carries the archer.
 */
#include "Brevonia_Platform3Class.h"

BREVONIA_REGISTER_CLASS(Platform3Class)
