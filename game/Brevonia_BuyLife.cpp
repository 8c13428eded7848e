/*
 * Registers the life item; its price and goods are class constants.
 */
#include "Brevonia_BuyLife.h"

BREVONIA_REGISTER_CLASS(BuyLife)
