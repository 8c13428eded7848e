#include "Brevonia_CameraClassfirstlevel.h"

CameraClassfirstlevel::Machine* CameraClassfirstlevel::Build_DeadoraliveSM(CameraClassfirstlevel& owner)
{
    using Camera = CameraClassfirstlevel;
    return Brevonia::BuildMachine<Camera>(
        owner, "DeadoraliveSM", 0,
        {
            {"ALIVE", 0.0f, &Camera::StartFollowing, &Camera::Follow, nullptr,
             {{1, &Camera::OneLifeLost, 0.0f}, {0, &Camera::AlwaysTrue, 0.0f}}},
            {"DEAD", 2.0f, &Camera::ShowDeathView, nullptr, nullptr, {{0, &Camera::AlwaysTrue, 0.0f}}},
        });
}
