#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(LevelClear, 4, 1)
