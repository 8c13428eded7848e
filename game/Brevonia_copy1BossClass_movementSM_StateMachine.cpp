/*
 * Waits for the archer to enter the arena, then loops: Start picks a walk toward her side, Idle
 * pauses for 1 s, Shooting fires, and Start picks again. Stay halts the boss when the game is lost
 * and returns to Start when it is on.
 */
#include "Brevonia_copy1BossClass.h"

// The boss's states in another order; it starts in "WAIT" all the same.
copy1BossClass::Machine* copy1BossClass::Build_movementSM(copy1BossClass& owner)
{
    using X = copy1BossClass;
    // Only the walks list a way back to Wait, so her leaving has no effect during Idle, Shooting
    // or Start.
    enum State : int32_t { Right, Stay, Left, Idle, Wait, Start, Shooting }; // in row order
    // A row's time and a transition's delay add up: LEFT goes to Idle after 2 + 3 = 5 s, RIGHT
    // after 2 s.
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", Wait,
        {
            {"RIGHT", 2.0f, &X::Walk<6, true>, nullptr, nullptr,
             {{Idle, &X::AlwaysTrue, 0.0f}, {Stay, &X::GameLost, 0.0f}, {Wait, &X::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &X::Stop, nullptr, nullptr, {{Start, &X::GameOn, 0.0f}}},
            {"LEFT", 2.0f, &X::Walk<-6, false>, nullptr, nullptr,
             {{Idle, &X::AlwaysTrue, 3.0f}, {Stay, &X::GameLost, 0.0f}, {Wait, &X::ArenaLeft, 0.0f}}},
            {"IDLE", 0.0f, &X::Stop, nullptr, nullptr, {{Shooting, &X::AlwaysTrue, 1.0f}, {Stay, &X::GameLost, 0.0f}}},
            {"WAIT", 0.0f, nullptr, nullptr, nullptr, {{Start, &X::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &X::Stop, nullptr, nullptr,
             {{Left, &X::ArcherLeft, 0.0f}, {Right, &X::ArcherRight, 0.0f}, {Stay, &X::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &X::Shoot, nullptr, nullptr, {{Start, &X::AlwaysTrue, 0.0f}, {Stay, &X::GameLost, 0.0f}}},
        });
}
