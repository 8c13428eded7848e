/*
 * Registers the walkway; its push of 150 is set in the header.
 */
#include "Brevonia_Travelplat1Class.h"

BREVONIA_REGISTER_CLASS(Travelplat1Class)
