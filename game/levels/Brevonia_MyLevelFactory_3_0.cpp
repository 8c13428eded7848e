#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(Gameover, 3, 0)
