/*
 * Registers the HUD line; its label and counter are set in the header.
 */
#include "Brevonia_Prayer.h"

BREVONIA_REGISTER_CLASS(Prayer)
