/*
 * Tables of one-way contacts, one per level, and the walk that turns them into pairs of names. A
 * level entry ties a row array to the function that yields the level's rule set, and ForEachPair
 * splits each row into (stopped, by) calls. The test asks the rules about each pair in both
 * orders, then compares the number of pairs with the number of one-way filters, so a missing or
 * surplus name here fails as surely as a changed rule.
 */
#pragma once

// Every one-way contact of the three playable levels, written out by hand
// from the levels' design rather than read from the rule lists: an object
// named `stopped` meets each object named in `by` as a fixed obstacle,
// while those pass through it undisturbed. A direction swapped in the rules
// keeps every count of filters the same; only a list like this one tells.

#include "Brevonia_ContactRuleSet.h"
#include "Brevonia_MyGame.h"

#include <cstdint>
#include <string_view>

namespace OneWayContacts
{
    // A pair may stand in one direction only: listed both ways, it would be expected to be both
    // kept and dropped for the same order.
    struct Row
    {
        std::string_view stopped;
        // A doubled space would make ForEachPair visit an empty name.
        std::string_view by;   // names separated by single spaces
    };

    struct Level
    {
        const char* name;
        uint32_t index;
        // A function rather than a reference, so filling the table asks for no rule set.
        const ContactRuleSet& (*rules)();
        const Row* rows;
        std::size_t rowCount;
    };

    // The rows give 20 pairs, which must equal the level's count of one-way filters.
    inline constexpr Row firstlevelRows[] = {
        {"arrow", "fireball flyingenemyb totem"},
        {"checkpoint", "archer gold"},
        {"enemy1", "quiver"},
        {"fireball", "archer quiver totem"},
        {"flag", "enemy1 fireball totem"},
        {"flyingenemyb", "quiver"},
        {"gold", "quiver"},
        {"herb1", "archer enemy1 fireball gold totem"},
        {"totem", "gold"},
    };

    // Names count whole: "gold" and "gold1" are different objects with rows of their own.
    inline constexpr Row level0Rows[] = {
        {"archer", "flag moveplat platform"},
        {"arrow", "boss checkpoint1 fireball flyingenemy1 moveplat totem"},
        {"boss", "aurasphere flag gold1 goldchunk redherb"},
        {"enemy1", "aurasphere boss checkpoint1 checkpoint2 fireball flyingenemy1 gold1 moveplat"},
        {"enemy2", "aurasphere boss checkpoint1 checkpoint2 fireball flyingenemy1 gold1 moveplat"},
        {"enemy3", "aurasphere boss fireball gold1"},
        {"fireball", "archer aurasphere flag gold1"},
        {"flyingenemy1", "aurasphere boss checkpoint1 checkpoint2 gold1"},
        {"gold", "archer aurasphere checkpoint1 checkpoint2 moveplat platform"},
        {"gold1", "archer moveplat"},
        {"goldchunk", "archer"},
        {"herb1", "archer aurasphere boss fireball flag"},
        {"moveplat", "aurasphere boss fireball flyingenemy1"},
        {"platform", "aurasphere boss fireball flyingenemy1"},
        {"redherb", "archer"},
        {"totem", "aurasphere gold gold1"},
        {"travelator", "boss"},
    };

    // Where a list runs over two literals, the space before the closing quote keeps the names
    // apart; without it "rightboss" and "rightsaw" would join into one.
    inline constexpr Row lastLevelRows[] = {
        {"IGNITION", "flyingenemy moveplat teleport"},
        {"archer", "moveplat scrap teleport totem wall"},
        {"arrow", "IGNITION boss fireball flyingenemy goldchunk leftboss leftsaw moveplat redherb rightboss "
                  "rightsaw scrap teleport totem wall"},
        {"aurasphere", "archer boss flyingenemy gold goldchunk leftboss leftsaw moveplat redherb rightboss "
                       "rightsaw wall"},
        {"boss", "moveplat redherb"},
        {"checkpoint1", "archer"},
        {"fireball", "redherb totem"},
        {"flyingenemy", "boss goldchunk leftboss leftsaw moveplat redherb rightboss rightsaw teleport totem wall"},
        {"gold", "archer boss flyingenemy goldchunk moveplat redherb rightboss rightsaw teleport totem"},
        {"goldchunk", "boss moveplat redherb"},
        {"herb1", "boss fireball flyingenemy redherb"},
        {"leftboss", "goldchunk redherb wall"},
        {"leftsaw", "goldchunk wall"},
        {"moveplat", "redherb teleport"},
        {"redherb", "archer"},
        {"rightboss", "redherb wall"},
        {"rightsaw", "goldchunk wall"},
        {"scrap", "IGNITION boss fireball flyingenemy leftboss leftsaw moveplat rightboss rightsaw teleport totem "
                  "wall"},
        {"totem", "goldchunk teleport"},
    };

    // The row array and the std::size argument of an entry must name the same array, since the
    // pointer alone carries no length.
    inline const Level levels[] = {
        {"firstlevel", MyGame::Level_firstlevel, &GetContactRules_firstlevel, firstlevelRows,
         std::size(firstlevelRows)},
        {"level0", MyGame::Level_level0, &GetContactRules_level0, level0Rows, std::size(level0Rows)},
        {"LastLevel", MyGame::Level_LastLevel, &GetContactRules_LastLevel, lastLevelRows, std::size(lastLevelRows)},
    };

    // Calls visit(stopped, by) for every one-way pair of the level.
    template <class Visit>
    void ForEachPair(const Level& level, Visit visit)
    {
        for (std::size_t row = 0; row < level.rowCount; ++row)
        {
            std::string_view rest = level.rows[row].by;
            // "archer gold" visits "archer", leaves "gold", visits that and ends; an empty list
            // visits nothing.
            while (!rest.empty())
            {
                const std::size_t space = rest.find(' ');
                visit(level.rows[row].stopped, rest.substr(0, space));
                // The last name needs its own case: npos + 1 wraps to 0, so substr would return
                // the same name again and the loop would never end.
                rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            }
        }
    }
}
