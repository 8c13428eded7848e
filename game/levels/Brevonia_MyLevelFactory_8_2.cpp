/*
 * Declares layer 2 of the opening screen as empty, with no rows.
 */
#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(opening, 8, 2)
