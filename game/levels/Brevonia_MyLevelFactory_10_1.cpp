// The game-clear screen's picture; the screen has no pointer.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

const ContentRow rows[] = {
    SpriteRow{.name = "sprite0", .animations = {&Sheet_Gameclear}, .actor = Actor::GameClearScreen, .collision = &C1},
};
}

BREVONIA_LAYER_TABLE(gameclear, 10, 1, rows)
