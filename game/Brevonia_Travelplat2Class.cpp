/*
 * Registers the walkway; its push of -150 is set in the header.
 */
#include "Brevonia_Travelplat2Class.h"

BREVONIA_REGISTER_CLASS(Travelplat2Class)
