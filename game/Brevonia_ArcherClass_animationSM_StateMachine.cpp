#include "Brevonia_ArcherClass.h"

// The hit animation shows for at least 1 s after a counted hit taken while
// idle, jumping or walking; while she draws the bow a hit does not show.
ArcherClass::Machine* ArcherClass::Build_animationSM(ArcherClass& owner)
{
    using A = ArcherClass;
    return Brevonia::BuildMachine<A>(
        owner, "animationSM", 0,
        {
            {"Idle",
             0.0f,
             &A::ShowAnimation<0>,
             nullptr,
             nullptr,
             {{4, &A::WalkingNotCharging, 0.0f},
              {1, &A::JumpPressed, 0.0f},
              {3, &A::Hit, 0.0f},
              {1, &A::Airborne, 0.0f},
              {2, &A::ChargingStill, 0.0f},
              {5, &A::ChargingWalking, 0.0f}}},
            {"Jump",
             0.0f,
             &A::ShowAnimation<2>,
             nullptr,
             nullptr,
             {{0, &A::Landed, 0.0f}, {3, &A::Hit, 0.0f}, {2, &A::Charging, 0.0f}}},
            {"shooting",
             0.0f,
             &A::ShowAnimation<4>,
             nullptr,
             nullptr,
             {{0, &A::NotCharging, 0.0f}, {5, &A::ChargingWalking, 0.0f}, {4, &A::WalkingNotCharging, 0.0f}}},
            {"S3",
             1.0f,
             &A::ShowAnimation<3>,
             nullptr,
             nullptr,
             {{4, &A::Walking, 0.0f}, {1, &A::Airborne, 0.0f}, {0, &A::AlwaysTrue, 0.0f}}},
            {"Walk",
             0.0f,
             &A::ShowAnimation<1>,
             nullptr,
             nullptr,
             {{0, &A::IdleNotCharging, 0.0f},
              {1, &A::JumpPressed, 0.0f},
              {3, &A::Hit, 0.0f},
              {2, &A::ChargingStill, 0.0f},
              {5, &A::ChargingWalking, 0.0f}}},
            {"S5",
             0.0f,
             &A::ShowAnimation<5>,
             nullptr,
             nullptr,
             {{0, &A::NotCharging, 0.0f}, {2, &A::ChargingStill, 0.0f}, {4, &A::WalkingNotCharging, 0.0f}}},
        });
}
