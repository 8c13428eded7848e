/*
 * Registers the particle effect, which adds no behaviour of its own.
 */
#include "Brevonia_PrayerEffect.h"

BREVONIA_REGISTER_CLASS(PrayerEffect)
