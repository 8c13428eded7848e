/*
 * Registers the picture; its behaviour comes from the PausePicture template.
 */
#include "Brevonia_lvl1PauseClass.h"

BREVONIA_REGISTER_CLASS(lvl1PauseClass)
