#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(gameclear, 10, 1)
