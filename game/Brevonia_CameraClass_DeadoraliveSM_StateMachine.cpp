/*
 * Wires the two camera states: LifeLost leads from ALIVE to DEAD, and after 2 s AlwaysTrue leads
 * back. Both entry actions renew lastLives, so one loss is shown once.
 */
#include "Brevonia_CameraClass.h"

CameraClass::Machine* CameraClass::Build_DeadoraliveSM(CameraClass& owner)
{
    enum State : int32_t { Dead, Alive }; // in row order
    return Brevonia::BuildMachine<CameraClass>(
        owner, "DeadoraliveSM", Alive,
        {
            {"DEAD", 2.0f, &CameraClass::ShowDeathView, &CameraClass::HoldArcher, nullptr,
             {{Alive, &CameraClass::AlwaysTrue, 0.0f}}},
            {"ALIVE", 0.0f, &CameraClass::StartFollowing, &CameraClass::Follow, nullptr,
             {{Dead, &CameraClass::LifeLost, 0.0f}}},
        });
}
