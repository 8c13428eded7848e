#pragma once

// The animation sheets of the first playable level, "firstlevel".

#include "Brevonia_AnimationSheets.h"

namespace Brevonia::Content::firstlevel
{
    // The HUD's icons.
    inline constexpr AnimationSheet Sheet_HUD{"HUD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_HP{"HP.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_PRAYERTOTEM{"PRAYERTOTEM.png", 1, 1, {1.0f}};

    // The archer's six animations, in the order her class selects them, and
    // her arrow.
    inline constexpr AnimationSheet Sheet_Idle{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Walk{"Walk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr AnimationSheet Sheet_Jump{"Jump.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Hit{"Hit.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shoot{"shoot.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shootwalk{"shootwalk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr AnimationSheet Sheet_arrow{"arrow.png", 1, 1, {1.0f}};

    // The key hints of the tutorial.
    inline constexpr AnimationSheet Sheet_d{"d.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_w{"w.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_a{"a.png", 1, 1, {1.0f}};

    // Backdrop and terrain.
    inline constexpr AnimationSheet Sheet_SKYPAPER{"SKYPAPER.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_background{"background.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Grass{"Grass.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_platform{"platform.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_holder{"holder.png", 1, 1, {1.0f}};

    // Enemies and the fireball; three frames of a 2 by 2 sheet each.
    inline constexpr AnimationSheet Sheet_Enemy{"Enemy.png", 2, 2, 0.2f, 3};
    inline constexpr AnimationSheet Sheet_FlyingEnemy{"FlyingEnemy.png", 2, 2, 0.6f, 3};
    inline constexpr AnimationSheet Sheet_TOTEM{"TOTEM.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Fireball{"Fireball.png", 1, 1, {1.0f}};

    // Pickups, the checkpoint (unreached, reached) and the exit flag.
    inline constexpr AnimationSheet Sheet_Herb{"Herb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Checkpoint{"Checkpoint.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet Sheet_FLAG{"FLAG.png", 2, 2, 0.2f, 3};

    // Screen furniture: the death screen, the pause overlay, its buttons (at
    // rest, under the cursor) and the cursor.
    inline constexpr AnimationSheet Sheet_DEATHSCREEN{"DEATHSCREEN.png", 1, 1, {1.0f}};
}
