/*
 * Registers the quiver item; its price and goods are class constants.
 */
#include "Brevonia_BuyQuiver.h"

BREVONIA_REGISTER_CLASS(BuyQuiver)
