/*
 * Wires the two camera states. ALIVE also leads to itself, so that StartFollowing keeps renewing
 * lastLives; OneLifeLost needs a difference of exactly 1, as from 3 to 2.
 */
#include "Brevonia_CameraClassfirstlevel.h"

CameraClassfirstlevel::Machine* CameraClassfirstlevel::Build_DeadoraliveSM(CameraClassfirstlevel& owner)
{
    using Camera = CameraClassfirstlevel;
    enum State : int32_t { Alive, Dead }; // in row order
    return Brevonia::BuildMachine<Camera>(
        owner, "DeadoraliveSM", Alive,
        {
            {"ALIVE", 0.0f, &Camera::StartFollowing, &Camera::Follow, nullptr,
             {{Dead, &Camera::OneLifeLost, 0.0f}, {Alive, &Camera::AlwaysTrue, 0.0f}}},
            {"DEAD", 2.0f, &Camera::ShowDeathView, nullptr, nullptr, {{Alive, &Camera::AlwaysTrue, 0.0f}}},
        });
}
