// The HUD of "level0": five texts that show the run's counters and, under
// them, the bar and its icons. The level build mounts the "HP", "Lives" and
// "Gold" texts on their icons.

#include "Brevonia_AnimationSheets_level0.h"
#include "Brevonia_LevelContent.h"

namespace
{
using namespace Brevonia::Content;
using namespace Brevonia::Content::level0;

// A counter: its class replaces the text every frame.
constexpr TextRow Counter(const char* className, const char* name, Point position)
{
    return {.className = className, .name = name, .text = "MyText", .font = "Instruction", .position = position,
            .z = 0.1f};
}

constexpr SpriteRow Icon(const char* name, const AnimationSheet& sheet, int32_t actor, Point position,
                         float scale = 1.0f)
{
    return {.name = name, .animations = {&sheet}, .actor = actor, .position = position, .scale = scale, .z = 0.1f};
}

const ContentRow rows[] = {
    Counter("Lives", "Lives", {-397, -347}),
    Counter("HPClass", "HP", {-246, -347}),
    Counter("RapidfireClass", "rapidfire", {58, -345}),
    Counter("Prayer", "prayers", {317, -349}),
    Counter("GoldValue", "Gold", {-91, -347}),
    SpriteRow{.name = "HUD_Bar", .animations = {&Sheet_HUD}, .actor = Actor::HudBar, .position = {0, -334}},
    Icon("Hp", Sheet_HP, Actor::HpIcon, {-266, -333}),
    Icon("Lives", Sheet_LIVES, Actor::LivesIcon, {-451, -342}),
    Icon("Gold", Sheet_Gold, Actor::Gold, {-113, -333}),
    Icon("quiver", Sheet_Quiver, Actor::Quiver, {39, -334}, 0.7f),
    Icon("prayericon", Sheet_PRAYERTOTEM, Actor::PrayerTotem, {267, -344}),
};
}

BREVONIA_LAYER_TABLE(level0, 0, 0, rows)
