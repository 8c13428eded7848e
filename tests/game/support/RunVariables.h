/*
 * Copies sixteen fields out of a MyGame into a plain struct and back, so a test can take a
 * snapshot, change a few values, write them back and later compare. The snapshot keeps no link to
 * the game: changes on either side reach the other only through another read or write. A new field
 * needs adding to the struct, the reader, the writer and the printer.
 */
#pragma once

// MyGame's run variables as one value, to set, read and compare at once.

#include "Brevonia_MyGame.h"

#include <cstdint>
#include <ostream>

namespace PlayTest
{
    struct RunVariables
    {
        // Without default initializers, a plain local RunVariables holds indeterminate values;
        // RunVariables{} starts at zero and false.
        int32_t gold, lives, hp, bossDefeated, prayers, flyingEnemy1Defeated;
        bool paused, optionsOpen, levelClear1, levelClear2;
        int32_t rapidfires, flyingEnemyBDefeated, finalBossKills;
        bool muted, gameCleared, howtoOpen;

        // Defaulted, so a field added above joins the comparison by itself, though not the printed
        // text.
        bool operator==(const RunVariables&) const = default;
    };

    inline RunVariables ReadRunVariables(const MyGame& g)
    {
        // Filled by position, so this order must match the declaration: with gold and lives
        // swapped here, gold 7 and lives 3 would read back as 3 and 7, and still compile.
        return {g.gold,       g.lives,       g.hp,          g.bossDefeated, g.prayers,
                g.flyingEnemy1Defeated, g.paused, g.optionsOpen, g.levelClear1, g.levelClear2,
                g.rapidfires, g.flyingEnemyBDefeated, g.finalBossKills, g.muted, g.gameCleared, g.howtoOpen};
    }

    inline void WriteRunVariables(MyGame& g, const RunVariables& v)
    {
        // Assigned by name, so order is free here; every field is overwritten, including those the
        // caller left at zero.
        g.gold = v.gold;
        g.lives = v.lives;
        g.hp = v.hp;
        g.bossDefeated = v.bossDefeated;
        g.prayers = v.prayers;
        g.flyingEnemy1Defeated = v.flyingEnemy1Defeated;
        g.paused = v.paused;
        g.optionsOpen = v.optionsOpen;
        g.levelClear1 = v.levelClear1;
        g.levelClear2 = v.levelClear2;
        g.rapidfires = v.rapidfires;
        g.flyingEnemyBDefeated = v.flyingEnemyBDefeated;
        g.finalBossKills = v.finalBossKills;
        g.muted = v.muted;
        g.gameCleared = v.gameCleared;
        g.howtoOpen = v.howtoOpen;
    }

    // For a failing comparison, in declared order.
    inline void PrintTo(const RunVariables& v, std::ostream* out)
    {
        *out << "{gold " << v.gold << ", lives " << v.lives << ", hp " << v.hp << ", bossDefeated "
             << v.bossDefeated << ", prayers " << v.prayers << ", flyingEnemy1Defeated " << v.flyingEnemy1Defeated
             << ", paused " << v.paused << ", optionsOpen " << v.optionsOpen << ", levelClear1 " << v.levelClear1
             << ", levelClear2 " << v.levelClear2 << ", rapidfires " << v.rapidfires << ", flyingEnemyBDefeated "
             << v.flyingEnemyBDefeated << ", finalBossKills " << v.finalBossKills << ", muted " << v.muted
             << ", gameCleared " << v.gameCleared << ", howtoOpen " << v.howtoOpen << "}";
    }
}
