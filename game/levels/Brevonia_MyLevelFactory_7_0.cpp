#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(firstlevel, 7, 0)
