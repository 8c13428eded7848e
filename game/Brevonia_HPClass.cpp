/*
 * Registers the HUD line bound to MyGame's hit-point counter.
 */
#include "Brevonia_HPClass.h"

BREVONIA_REGISTER_CLASS(HPClass)
