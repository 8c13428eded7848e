// The credits screen: the hint and the credits picture.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

const ContentRow rows[] = {
    TextRow{.name = "text", .text = "Press spacebar to return.", .font = "Instruction", .position = {308.0f, -345.0f}},
    SpriteRow{.name = "sprite0", .animations = {&Sheet_Credits}, .actor = Actor::CreditsScreen, .collision = &C1},
};
}

BREVONIA_LAYER_TABLE(credits, 9, 1, rows)
