/*
 * Registers the pause picture; PausePicture supplies its behaviour.
 */
#include "Brevonia_PauseClass.h"

BREVONIA_REGISTER_CLASS(PauseClass)
