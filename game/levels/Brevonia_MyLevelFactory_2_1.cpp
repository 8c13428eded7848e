// The how-to screen: the help text over the menu picture at half opacity, its
// own copy of the menu music and the pointer. The picture is a how-to button:
// a click on it (while the mouse moves) builds the screen anew.

#include "Brevonia_HelpText.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

const ContentRow rows[] = {
    TextRow{.name = "Instructions", .text = HelpText_Howto, .font = "Instruction", .position = {-456.0f, 276.0f},
            .z = 0.1f},
    SoundRow{.className = "ambience", .name = "bgm", .file = "menu music_0.wav", .looping = true, .playAtOnce = true},
    SpriteRow{.className = "HowtoClass", .name = "howto", .animations = {&Sheet_MENU}, .actor = Actor::Menu,
              .collision = &C1, .opacity = 0.5f},
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C1, .playing = false, .position = {-494.0f, -445.0f}},
};
}

BREVONIA_LAYER_TABLE(Howto, 2, 1, rows)
