#pragma once

// The animation sheets of "level0" (Brevonia_MyLevelFactory_0_*.cpp).

#include "Brevonia_AnimationSheets.h"

namespace Brevonia::Content::level0
{
    // The HUD's icons; the gold, quiver and prayer pickups show the same pictures.
    inline constexpr AnimationSheet Sheet_HUD{"HUD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_HP{"HP.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_PRAYERTOTEM{"PRAYERTOTEM.png", 1, 1, {1.0f}};

    // Scenery.
    inline constexpr AnimationSheet Sheet_background{"background.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_SKYPAPER{"SKYPAPER.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Sign{"Sign.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Danger{"Danger.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_platform{"platform.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Grass{"Grass.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_holder{"holder.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_DEATHSCREEN{"DEATHSCREEN.png", 1, 1, {1.0f}};

    // Moving platforms and travelators (the fourth cell of the belt is not shown).
    inline constexpr AnimationSheet Sheet_movingplatform{"movingplatform.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_TRAVELATOR{"TRAVELATOR.png", 2, 2, 0.1f, 3};

    // The archer, in the order her animation machine selects them, and her arrow.
    inline constexpr AnimationSheet Sheet_Idle{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Walk{"Walk.png", 2, 1, 0.3f, 2};
    inline constexpr AnimationSheet Sheet_Jump{"Jump.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Hit{"Hit.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shoot{"shoot.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shootwalk{"shootwalk.png", 2, 1, 0.3f, 2};
    inline constexpr AnimationSheet Sheet_arrow{"arrow.png", 1, 1, {1.0f}};

    // Enemies, the boss and the projectile templates.
    inline constexpr AnimationSheet Sheet_Enemy{"Enemy.png", 2, 2, 0.2f, 3};
    inline constexpr AnimationSheet Sheet_FlyingEnemy{"FlyingEnemy.png", 2, 2, 0.6f, 3};
    inline constexpr AnimationSheet Sheet_TOTEM{"TOTEM.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Boss{"Boss.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Fireball{"Fireball.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_AURASPHERE{"AURASPHERE.png", 2, 2, 0.05f, 4};

    // Pickups, checkpoints and the portal.
    inline constexpr AnimationSheet Sheet_FLAG{"FLAG.png", 2, 2, 0.2f, 3};
    inline constexpr AnimationSheet Sheet_Checkpoint{"Checkpoint.png", 2, 1, 1.0f, 2};
    inline constexpr AnimationSheet Sheet_Herb{"Herb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_CHUNKOFGOLD{"CHUNKOFGOLD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_RedHerb{"RedHerb.png", 1, 1, {1.0f}};

    // The pause set: the overlay, the buttons (normal and hovered side by
    // side) and the mouse cursor.
}
