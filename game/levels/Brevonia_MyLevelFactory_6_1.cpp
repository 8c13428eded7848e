// The shop: a life for 5 gold and a quiver for 15, each a button with its icon
// and price below it, the button on to the next level, the pointer and the
// shop's music, over the menu picture at 0.7 opacity.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

const ContentRow rows[] = {
    TextRow{.name = "text0", .text = ": 5 Gold", .font = "Font20", .position = {-369.0f, 177.0f}},
    TextRow{.name = "text1", .text = ": 15 Gold", .font = "Font20", .position = {-77.0f, 180.0f}},
    SoundRow{.className = "ambience", .name = "sound0", .file = "menu music_1.wav", .looping = true,
             .playAtOnce = true},
    SpriteRow{.name = "background", .animations = {&Sheet_MENU}, .actor = Actor::Menu, .opacity = 0.7f,
              .playing = false, .z = -0.3f},
    SpriteRow{.className = "BuyLife", .name = "Buylife", .animations = {&Sheet_Animation4},
              .actor = Actor::BuyLifeButton, .collision = &C2, .playing = false, .position = {-359.0f, 264.0f}},
    SpriteRow{.className = "BuyQuiver", .name = "Quiverup", .animations = {&Sheet_Animation5},
              .actor = Actor::BuyQuiverButton, .collision = &C2, .playing = false, .position = {-56.0f, 267.0f}},
    SpriteRow{.className = "NextLevel", .name = "NextLevel", .animations = {&Sheet_Animation6},
              .actor = Actor::NextLevelButton, .collision = &C2, .playing = false, .position = {394.0f, -166.0f}},
    SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&Sheet_cursor}, .actor = Actor::Cursor,
              .collision = &C1, .position = {-475.0f, -482.0f}},
    SpriteRow{.name = "sprite2", .animations = {&Sheet_Quiver}, .actor = Actor::Quiver, .position = {-97.0f, 192.0f},
              .scale = 0.7f},
    SpriteRow{.name = "sprite0", .animations = {&Sheet_LIVESUP}, .actor = Actor::LivesUp,
              .position = {-424.0f, 180.0f}},
};
}

BREVONIA_LAYER_TABLE(intermediate, 6, 1, rows)
