/*
 * Registers the HUD line bound to MyGame's gold counter.
 */
#include "Brevonia_GoldValue.h"

BREVONIA_REGISTER_CLASS(GoldValue)
