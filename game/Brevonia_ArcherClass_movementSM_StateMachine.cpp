#include "Brevonia_ArcherClass.h"

// She can start a jump only after "Ground" or "platform" was entered; off an
// edge she keeps her footing for 0.1 s (0.12 s off a platform), and once in
// the air she cannot land for 0.2 s.
ArcherClass::Machine* ArcherClass::Build_movementSM(ArcherClass& owner)
{
    using A = ArcherClass;
    enum State : int32_t { Platform, Ground, Air }; // in row order
    return Brevonia::BuildMachine<A>(
        owner, "movementSM", Ground,
        {
            {"platform",
             0.0f,
             &A::Land,
             &A::Move,
             nullptr,
             {{Air, &A::JumpPressed, 0.0f}, {Air, &A::OffPlatforms, 0.12f}}},
            {"Ground",
             0.0f,
             &A::Land,
             &A::Move,
             nullptr,
             {{Air, &A::JumpPressed, 0.0f},
              {Air, &A::OffGround, 0.1f},
              {Platform, &A::OnMovingPlatform, 0.0f},
              {Platform, &A::OnTravelator, 0.0f}}},
            {"Air",
             0.2f,
             &A::TakeOff,
             &A::Move,
             nullptr,
             {{Ground, &A::OnGround, 0.0f},
              {Platform, &A::OnMovingPlatform, 0.0f},
              {Platform, &A::OnTravelator, 0.0f}}},
        });
}
