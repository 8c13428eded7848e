// The final level's HUD: five texts printing the run variables over a bar
// of icons along the bottom of the screen (screen offsets from its centre).

#include "Brevonia_AnimationSheets_LastLevel.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;
using namespace Brevonia::Content::LastLevel;

// Each icon sits to the left of its own text: the lives icon at x -446 goes with the text at -392,
// the prayer icon at 256 with the text at 307. Shifting one without the other breaks the pair.
// Texts and icons take z 0.1 while the bar keeps the default, which holds them apart in depth.
// "Lives" and "Gold" each name both a text and a sprite, so the name alone does not identify a
// row.
const ContentRow rows[] = {
    TextRow{.className = "Lives", .name = "Lives", .text = "MyText", .font = "Instruction", .position = {-392, -347},
            .z = 0.1f},
    TextRow{.className = "HPClass", .name = "HP", .text = "MyText", .font = "Instruction", .position = {-241, -347},
            .z = 0.1f},
    TextRow{.className = "RapidfireClass", .name = "rapidfire", .text = "MyText", .font = "Instruction",
            .position = {63, -347}, .z = 0.1f},
    TextRow{.className = "Prayer", .name = "prayers", .text = "MyText", .font = "Instruction",
            .position = {307, -347}, .z = 0.1f},
    TextRow{.className = "GoldValue", .name = "Gold", .text = "MyText", .font = "Instruction", .position = {-86, -347},
            .z = 0.1f},
    SpriteRow{.name = "HUD_Bar", .animations = {&Sheet_HUD}, .actor = Actor::HudBar, .position = {0, -334}},
    SpriteRow{.name = "Hp", .animations = {&Sheet_HP}, .actor = Actor::HpIcon, .position = {-261, -333}, .z = 0.1f},
    SpriteRow{.name = "Lives", .animations = {&Sheet_LIVES}, .actor = Actor::LivesIcon, .position = {-446, -342},
              .z = 0.1f},
    SpriteRow{.name = "Gold", .animations = {&Sheet_Gold}, .actor = Actor::Gold, .position = {-108, -333}, .z = 0.1f},
    SpriteRow{.name = "quiver", .animations = {&Sheet_Quiver}, .actor = Actor::Quiver, .position = {44, -334},
              .scale = 0.7f, .z = 0.1f},
    SpriteRow{.name = "prayericon", .animations = {&Sheet_PRAYERTOTEM}, .actor = Actor::PrayerTotem,
              .position = {256, -343}, .z = 0.1f},
};
}

// Layer 0 is the HUD; layer 1 of the same scene is declared separately, so the second number must
// stay 0 here.
BREVONIA_LAYER_TABLE(LastLevel, 5, 0, rows)
