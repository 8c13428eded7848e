/*
 * Declares layer 2 of the credits screen as empty, with no rows.
 */
#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(credits, 9, 2)
