// The shop's HUD: the gold, lives and rapid-fire lines, each with its icon to
// its left.

#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;

// Texts and icons are not listed in the same order: text0 (gold) pairs with sprite1, text1 (lives)
// with sprite0, and text2 (rapid fire) with sprite2. The pairs are matched by height, such as y
// 264 and 267 for lives, so move both together.
const ContentRow rows[] = {
    TextRow{.className = "GoldValue", .name = "text0", .text = "MyText", .font = "Instruction",
            .position = {178.0f, 316.0f}},
    TextRow{.className = "Lives", .name = "text1", .text = "MyText", .font = "Instruction",
            .position = {176.0f, 264.0f}},
    TextRow{.className = "RapidfireClass", .name = "text2", .text = "MyText", .font = "Instruction",
            .position = {173.0f, 204.0f}},
    SpriteRow{.name = "sprite0", .animations = {&Sheet_LIVES}, .actor = Actor::LivesIcon, .position = {125.0f, 267.0f}},
    SpriteRow{.name = "sprite1", .animations = {&Sheet_Gold}, .actor = Actor::Gold, .position = {151.0f, 324.0f}},
    SpriteRow{.name = "sprite2", .animations = {&Sheet_Quiver}, .actor = Actor::Quiver, .position = {150.0f, 219.0f},
              .scale = 0.7f},
};
}

BREVONIA_LAYER_TABLE(intermediate, 6, 0, rows)
