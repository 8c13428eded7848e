/*
 * Declares layer 1 of the final level with no content rows.
 */
#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(LastLevel, 5, 1)
