/*
 * Registers the lift; its behaviour comes from MovingPlatform and two machines.
 */
#include "Brevonia_Platform4Class.h"

BREVONIA_REGISTER_CLASS(Platform4Class)
