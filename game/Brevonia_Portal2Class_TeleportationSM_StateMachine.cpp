/*
 * Moves from Start to Buffer on the archer's touch, waits 1.5 s there, then requests the
 * level-clear screen on entering End, which has no way out.
 */
#include "Brevonia_MyGame.h"
#include "Brevonia_Portal2Class.h"

Portal2Class::Machine* Portal2Class::Build_TeleportationSM(Portal2Class& owner)
{
    // Transitions name their target row by these values.
    enum State : int32_t { Start, End, Buffer }; // in row order
    return Brevonia::BuildMachine<Portal2Class>(
        owner, "TeleportationSM", Start,
        {
            {"Start", 0.0f, nullptr, nullptr, nullptr, {{Buffer, &Portal2Class::TouchesArcher, 0.0f}}},
            {"End", 0.0f, &Portal2Class::RequestLevel<MyGame::Level_LevelClear>, nullptr, nullptr, {}},
            {"Buffer", 0.0f, nullptr, nullptr, nullptr, {{End, &Portal2Class::AlwaysTrue, 1.5f}}},
        });
}
