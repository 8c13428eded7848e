#pragma once

// The right half "rightboss" of the last level's final boss: the left half
// mirrored. It wakes as soon as the archer is back in the arena and flies
// its circuit left, down, right and up at 25 and 17.5 (weak: 40 and 35),
// throwing aura spheres more slowly (speed 10); its saw is "rightsaw".

#include "Brevonia_FinalBossLeftClass.h"
#include "Brevonia_GameClass.h"
#include "Brevonia_RightsawClass.h"

#include <cstdint>

class FinalBossRightClass
    : public Brevonia::GameClass<FinalBossRightClass, Brevonia::FinalBossHalf<FinalBossRightClass>>
{
public:
    BREVONIA_GAME_CLASS(FinalBossRightClass)
    static Machine* Build_movementSM(FinalBossRightClass& owner);
    static Machine* Build_shootingSM(FinalBossRightClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    using Saw = RightsawClass;
    static constexpr const char* SawName = "rightsaw";
    // The parking point, its place in the level.
    static constexpr float ParkX = 3648.0f;
    static constexpr float ParkY = 2567.0f;
    // The states the reset forces.
    static constexpr int32_t ParkedState = 8;
    static constexpr int32_t WaitingToShootState = 2;

    void OnStart() override { StartHalf(); }
    void Update(float dt) override { UpdateHalf(dt); }
};
