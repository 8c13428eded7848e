#include "Brevonia_LevelContent.h"

BREVONIA_EMPTY_LAYER(intermediate, 6, 0)
