// The level-clear screen: its picture and the pointer.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

// Both rows leave z at its default, so depth does not separate the pointer from the picture; the
// pointer is listed after the picture.
const ContentRow rows[] = {
    SpriteRow{.name = "levelclear", .animations = {&Sheet_LEVELCLEAR}, .actor = Actor::LevelClearScreen,
              .collision = &C1},
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C1, .playing = false, .position = {-479.0f, -432.0f}},
};
}

BREVONIA_LAYER_TABLE(LevelClear, 4, 1, rows)
