/*
 * Registers the class; its behaviour comes from ParticleSystem through GameClass.
 */
#include "Brevonia_explosionEffect.h"

BREVONIA_REGISTER_CLASS(explosionEffect)
