// The game-over screen's pointer.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

// No other row shares this layer, so the pointer's default z has nothing here to be ranked
// against.
const ContentRow rows[] = {
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C1, .playing = false, .position = {-435.0f, -420.0f}},
};
}

BREVONIA_LAYER_TABLE(Gameover, 3, 1, rows)
