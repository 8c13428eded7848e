/*
 * Declares layer 2 of level0 as one without content rows.
 */
#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(level0, 0, 2)
