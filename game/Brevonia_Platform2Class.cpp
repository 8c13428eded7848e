/*
 * Registers the platform; its behaviour comes from MovingPlatform and two machines.
 */
#include "Brevonia_Platform2Class.h"

BREVONIA_REGISTER_CLASS(Platform2Class)
