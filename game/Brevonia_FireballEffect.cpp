/*
 * Registers the burst that FireballClass spawns when it touches the archer.
 */
#include "Brevonia_FireballEffect.h"

BREVONIA_REGISTER_CLASS(FireballEffect)
