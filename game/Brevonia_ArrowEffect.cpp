/*
 * Registers the class; its behaviour comes from the particle system base.
 */
#include "Brevonia_ArrowEffect.h"

BREVONIA_REGISTER_CLASS(ArrowEffect)
