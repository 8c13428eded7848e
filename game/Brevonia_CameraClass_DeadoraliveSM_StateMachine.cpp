#include "Brevonia_CameraClass.h"

CameraClass::Machine* CameraClass::Build_DeadoraliveSM(CameraClass& owner)
{
    return Brevonia::BuildMachine<CameraClass>(
        owner, "DeadoraliveSM", 1,
        {
            {"DEAD", 2.0f, &CameraClass::ShowDeathView, &CameraClass::HoldArcher, nullptr,
             {{1, &CameraClass::AlwaysTrue, 0.0f}}},
            {"ALIVE", 0.0f, &CameraClass::StartFollowing, &CameraClass::Follow, nullptr,
             {{0, &CameraClass::LifeLost, 0.0f}}},
        });
}
