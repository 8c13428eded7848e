/*
 * Registers the class and adds nothing to the particle system base.
 */
#include "Brevonia_AuraEffect.h"

BREVONIA_REGISTER_CLASS(AuraEffect)
