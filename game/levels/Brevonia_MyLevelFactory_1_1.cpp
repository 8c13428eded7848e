#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(menu, 1, 1)
