// The game-over screen's picture, on its HUD layer.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

const ContentRow rows[] = {
    SpriteRow{.name = "Gameover", .animations = {&Sheet_GameoverBG}, .actor = Actor::GameOverScreen, .collision = &C1},
};
}

BREVONIA_LAYER_TABLE(Gameover, 3, 0, rows)
