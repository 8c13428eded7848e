/*
 * Registers the lift; its behaviour comes from MovingPlatform and two machines.
 */
#include "Brevonia_Platform6Class.h"

BREVONIA_REGISTER_CLASS(Platform6Class)
