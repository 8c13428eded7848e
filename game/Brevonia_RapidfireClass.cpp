/*
 * Registers the HUD line; its label and counter are set in the header.
 */
#include "Brevonia_RapidfireClass.h"

BREVONIA_REGISTER_CLASS(RapidfireClass)
