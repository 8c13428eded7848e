#include "Brevonia_ArcherClass.h"

// She can start a jump only after "Ground" or "platform" was entered; off an
// edge she keeps her footing for 0.1 s (0.12 s off a platform), and once in
// the air she cannot land for 0.2 s.
ArcherClass::Machine* ArcherClass::Build_movementSM(ArcherClass& owner)
{
    using A = ArcherClass;
    return Brevonia::BuildMachine<A>(
        owner, "movementSM", 1,
        {
            {"platform", 0.0f, &A::Land, &A::Move, nullptr, {{2, &A::JumpPressed, 0.0f}, {2, &A::OffPlatforms, 0.12f}}},
            {"Ground",
             0.0f,
             &A::Land,
             &A::Move,
             nullptr,
             {{2, &A::JumpPressed, 0.0f},
              {2, &A::OffGround, 0.1f},
              {0, &A::OnMovingPlatform, 0.0f},
              {0, &A::OnTravelator, 0.0f}}},
            {"Air",
             0.2f,
             &A::TakeOff,
             &A::Move,
             nullptr,
             {{1, &A::OnGround, 0.0f}, {0, &A::OnMovingPlatform, 0.0f}, {0, &A::OnTravelator, 0.0f}}},
        });
}
