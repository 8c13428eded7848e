#pragma once

// The animation sheets of the final level, "LastLevel" (see
// Brevonia_AnimationSheets.h for what a sheet holds).

#include "Brevonia_AnimationSheets.h"

namespace Brevonia::Content::LastLevel
{
    // The HUD bar and its icons.
    inline constexpr AnimationSheet Sheet_HUD{"HUD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_HP{"HP.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_PRAYERTOTEM{"PRAYERTOTEM.png", 1, 1, {1.0f}};

    // Backdrop, signs and the junkyard's scrap.
    inline constexpr AnimationSheet Sheet_NIGHTSKY{"NIGHTSKY.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Junkyard{"Junkyard.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Sign{"Sign.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Danger{"Danger.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_DEATHSCREEN{"DEATHSCREEN.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_SCRAP{"SCRAP.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_SCRAP2{"SCRAP2.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_WALL{"WALL.png", 1, 1, {1.0f}};

    // The archer, in the order of her animations, and her arrow.
    inline constexpr AnimationSheet Sheet_Idle{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Walk{"Walk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr AnimationSheet Sheet_Jump{"Jump.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Hit{"Hit.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shoot{"shoot.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_shootwalk{"shootwalk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr AnimationSheet Sheet_arrow{"arrow.png", 1, 1, {1.0f}};

    // Pickups, shots and the checkpoint.
    inline constexpr AnimationSheet Sheet_Herb{"Herb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_RedHerb{"RedHerb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_CHUNKOFGOLD{"CHUNKOFGOLD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Fireball{"Fireball.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_AURASPHERE{"AURASPHERE.png", 2, 2, {0.05f, 0.05f, 0.05f, 0.05f}};
    inline constexpr AnimationSheet Sheet_Checkpoint{"Checkpoint.png", 2, 1, {1.0f, 1.0f}};

    // Enemies and the final boss.
    inline constexpr AnimationSheet Sheet_SAW{"SAW.png", 2, 2, {0.01f, 0.01f, 0.01f, 0.01f}};
    inline constexpr AnimationSheet Sheet_RIGHTBOSS{"RIGHTBOSS.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_LEFTBOSS{"LEFTBOSS.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_TOTEM{"TOTEM.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Boss{"Boss.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_FlyingEnemy{"FlyingEnemy.png", 2, 2, {0.6f, 0.6f, 0.6f}};

    // Platforms, travelators and teleports.
    inline constexpr AnimationSheet Sheet_movingplatform{"movingplatform.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_TRAVELATOR{"TRAVELATOR.png", 2, 2, {0.1f, 0.1f, 0.1f}};
    inline constexpr AnimationSheet Sheet_TELEPORT{"TELEPORT.png", 2, 2, {0.2f, 0.2f, 0.2f}};
    inline constexpr AnimationSheet Sheet_IGNITION{"IGNITION.png", 2, 1, {1.0f, 1.0f}};

    // The HUD icons other than its bar, the pause panel and the pointer are
    // the shared sheets.
}
