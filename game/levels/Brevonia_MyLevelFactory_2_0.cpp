/*
 * Declares layer 0 of the how-to scene without content rows.
 */
#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(Howto, 2, 0)
