/*
 * Registers the particle effect, which adds no behaviour of its own.
 */
#include "Brevonia_SphereEffect.h"

BREVONIA_REGISTER_CLASS(SphereEffect)
