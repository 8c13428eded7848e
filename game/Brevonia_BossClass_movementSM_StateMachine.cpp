/*
 * Lays out the fight as a cycle: Start picks a side, LEFT or RIGHT walks, IDLE waits 1 s, and
 * SHOOT fires and returns to Start. A lost game leads to Stay until GameOn holds. ArenaLeft is
 * tested only in the two walking rows, so the other states get back to WAIT by way of a walk.
 */
#include "Brevonia_BossClass.h"

BossClass::Machine* BossClass::Build_movementSM(BossClass& owner)
{
    using X = BossClass;
    enum State : int32_t { Wait, Start, Left, Right, Stay, Idle, Shooting }; // in row order
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", Wait,
        {
            {"WAIT", 0.0f, &X::TakePost, nullptr, nullptr, {{Start, &X::ArenaEntered, 0.0f}}},
            {"Start", 0.0f, &X::Stop, nullptr, nullptr,
             {{Left, &X::ArcherLeft, 0.0f}, {Right, &X::ArcherRight, 0.0f}, {Stay, &X::GameLost, 0.0f}}},
            {"LEFT", 1.5f, &X::Walk<-16, false>, nullptr, nullptr,
             {{Idle, &X::AlwaysTrue, 3.0f}, {Stay, &X::GameLost, 0.0f}, {Wait, &X::ArenaLeft, 0.0f}}},
            {"RIGHT", 1.5f, &X::Walk<16, true>, nullptr, nullptr,
             {{Idle, &X::AlwaysTrue, 0.0f}, {Stay, &X::GameLost, 0.0f}, {Wait, &X::ArenaLeft, 0.0f}}},
            {"Stay", 0.0f, &X::Stop, nullptr, nullptr, {{Start, &X::GameOn, 0.0f}}},
            {"IDLE", 0.0f, &X::Stop, nullptr, nullptr, {{Shooting, &X::AlwaysTrue, 1.0f}, {Stay, &X::GameLost, 0.0f}}},
            {"SHOOT", 0.0f, &X::Shoot, nullptr, nullptr, {{Start, &X::AlwaysTrue, 0.0f}, {Stay, &X::GameLost, 0.0f}}},
        });
}
