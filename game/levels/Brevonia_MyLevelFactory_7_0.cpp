// The first level's HUD: five counters and their icons on a bar, in screen
// space. The counters' classes replace "MyText" at their first update.

#include "Brevonia_AnimationSheets_firstlevel.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;
using namespace Brevonia::Content::firstlevel;

// Counters differ in class, name and x; the fixed y of -347 keeps them on one line.
constexpr TextRow Counter(const char* className, const char* name, float x)
{
    return TextRow{.className = className, .name = name, .text = "MyText", .font = "Instruction",
                   .position = {x, -347}, .z = 0.1f};
}

// Unlike the counters, icons take their own y, from -333 to -343. Just the quiver passes a scale,
// 0.7.
constexpr SpriteRow Icon(const char* name, const AnimationSheet& sheet, int32_t actor, float x, float y,
                         float scale = 1.0f)
{
    // The sheet comes in by reference so that this is the address of the shared sheet, not of a
    // local copy.
    return SpriteRow{.name = name, .animations = {&sheet}, .actor = actor, .position = {x, y}, .scale = scale,
                     .z = 0.1f};
}

// "Lives" and "Gold" each name a counter and an icon. The bar is written out in full because Icon
// would give it z 0.1, the same depth as the icons.
const ContentRow rows[] = {
    Counter("Lives", "Lives", -392),
    Counter("HPClass", "HP", -241),
    Counter("RapidfireClass", "rapidfire", 63),
    Counter("Prayer", "prayers", 307),
    Counter("GoldValue", "Gold", -86),
    SpriteRow{.name = "HUD_Bar", .animations = {&Sheet_HUD}, .actor = Actor::HudBar, .position = {0, -334}},
    Icon("Lives", Sheet_LIVES, Actor::LivesIcon, -446, -342),
    Icon("Gold", Sheet_Gold, Actor::Gold, -108, -333),
    Icon("quiver", Sheet_Quiver, Actor::Quiver, 44, -334, 0.7f),
    Icon("Hp", Sheet_HP, Actor::HpIcon, -261, -333),
    Icon("prayericon", Sheet_PRAYERTOTEM, Actor::PrayerTotem, 257, -343),
};
}

BREVONIA_LAYER_TABLE(firstlevel, 7, 0, rows)
