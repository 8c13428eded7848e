/*
 * Builds the machine that picks the archer's animation, one for each state. Update runs it after
 * the movement, power-up and bow steps, so its conditions see this frame's flags and charge. A
 * shot sets the charge to 0, which makes NotCharging true and leads out of the two shooting
 * states.
 */
#include "Brevonia_ArcherClass.h"

// The hit animation shows for at least 1 s after a counted hit taken while
// idle, jumping or walking; while she draws the bow a hit does not show.
ArcherClass::Machine* ArcherClass::Build_animationSM(ArcherClass& owner)
{
    using A = ArcherClass;
    // The values are row indices: Hit is 3 and means the row "S3", ShootingWalking is 5 and means
    // "S5". A row added or moved below needs the same change here.
    enum State : int32_t { Idle, Jump, Shooting, Hit, Walk, ShootingWalking }; // in row order
    // Hit stays true for the whole countdown of 75 frames, 1.25 s at 60 frames per second, so she
    // can enter the 1 s hit state again after leaving it.
    return Brevonia::BuildMachine<A>(
        owner, "animationSM", Idle,
        {
            {"Idle",
             0.0f,
             &A::ShowAnimation<0>,
             nullptr,
             nullptr,
             {{Walk, &A::WalkingNotCharging, 0.0f},
              {Jump, &A::JumpPressed, 0.0f},
              {Hit, &A::Hit, 0.0f},
              {Jump, &A::Airborne, 0.0f},
              {Shooting, &A::ChargingStill, 0.0f},
              {ShootingWalking, &A::ChargingWalking, 0.0f}}},
            {"Jump",
             0.0f,
             &A::ShowAnimation<2>,
             nullptr,
             nullptr,
             {{Idle, &A::Landed, 0.0f}, {Hit, &A::Hit, 0.0f}, {Shooting, &A::Charging, 0.0f}}},
            {"shooting",
             0.0f,
             &A::ShowAnimation<4>,
             nullptr,
             nullptr,
             {{Idle, &A::NotCharging, 0.0f},
              {ShootingWalking, &A::ChargingWalking, 0.0f},
              {Walk, &A::WalkingNotCharging, 0.0f}}},
            {"S3",
             1.0f,
             &A::ShowAnimation<3>,
             nullptr,
             nullptr,
             {{Walk, &A::Walking, 0.0f}, {Jump, &A::Airborne, 0.0f}, {Idle, &A::AlwaysTrue, 0.0f}}},
            {"Walk",
             0.0f,
             &A::ShowAnimation<1>,
             nullptr,
             nullptr,
             {{Idle, &A::IdleNotCharging, 0.0f},
              {Jump, &A::JumpPressed, 0.0f},
              {Hit, &A::Hit, 0.0f},
              {Shooting, &A::ChargingStill, 0.0f},
              {ShootingWalking, &A::ChargingWalking, 0.0f}}},
            {"S5",
             0.0f,
             &A::ShowAnimation<5>,
             nullptr,
             nullptr,
             {{Idle, &A::NotCharging, 0.0f},
              {Shooting, &A::ChargingStill, 0.0f},
              {Walk, &A::WalkingNotCharging, 0.0f}}},
        });
}
