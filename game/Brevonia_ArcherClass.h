#pragma once

// The player: the sprite "archer" of every playable level, walked with A
// and D, jumping with W or Space, aiming and charging her bow with the
// mouse; 1 starts rapid fire and 2 a prayer.
//
// Each frame starts without forces: "movementSM" gives her gravity and the
// push of this frame's keys again, and her horizontal speed is damped. Her
// images face right; she faces the mouse while the left button is held,
// else the way she last walked. Her animations, by index: 0 "Idle",
// 1 "Walk", 2 "Jump", 3 "Hit", 4 "shoot", 5 "shootwalk".

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class ArcherClass : public Brevonia::GameClass<ArcherClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(ArcherClass)
    static Machine* Build_movementSM(ArcherClass& owner);
    static Machine* Build_animationSM(ArcherClass& owner);
    static Machine* Build_powerSM(ArcherClass& owner);
    static Machine* Build_prayerSM(ArcherClass& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_animationSM, &Build_powerSM, &Build_prayerSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& animationSM() { return GetMachine(1); }
    Machine& powerSM() { return GetMachine(2); }
    Machine& prayerSM() { return GetMachine(3); }

    // A release below this charge shoots nothing; the bow holds at most
    // MaximumCharge, and rapid fire keeps it at RapidFireCharge.
    static constexpr int32_t MinimumCharge = 13;
    static constexpr int32_t MaximumCharge = 70;
    static constexpr int32_t RapidFireCharge = 50;
    // The hit points a prayer keeps her at.
    static constexpr int32_t FullHitPoints = 5;

    void OnStart() override;
    void Update(float dt) override;

    // The steps of her frame.
    void FaceAim();
    void ReadKeys();
    void DampWalk();
    void ChargeBow();
    void ShootArrow();
    void AddGravity();
    void AddMoveForce();

    // "movementSM": actions and conditions (contacts of the last collision
    // step).
    void Land(float dt);
    void TakeOff(float dt);
    void Move(float dt);
    bool JumpPressed(float dt);
    bool OnGround(float dt);
    bool OffGround(float dt);
    bool OnMovingPlatform(float dt);
    bool OnTravelator(float dt);
    bool OffPlatforms(float dt);

    // "animationSM": each state shows one animation; charging means a charge
    // above MinimumCharge, not charging one below it.
    template <uint32_t Animation>
    void ShowAnimation(float dt)
    {
        (void)dt;
        SetCurrentAnimationIndex(Animation, false);
    }
    bool Walking(float dt);
    bool Airborne(float dt);
    bool Landed(float dt);
    bool Hit(float dt);
    bool Charging(float dt);
    bool NotCharging(float dt);
    bool ChargingStill(float dt);
    bool ChargingWalking(float dt);
    bool WalkingNotCharging(float dt);
    bool IdleNotCharging(float dt);

    // "powerSM": rapid fire.
    bool RapidFireRequested(float dt);
    void StartRapidFire(float dt);
    void KeepRapidFire(float dt);
    void EndRapidFire(float dt);
    void ResetCharge(float dt);

    // "prayerSM".
    bool PrayerRequested(float dt);
    void StartPrayer(float dt);
    void KeepPrayer(float dt);
    void EndPrayer(float dt);

    int32_t velocityX = 0;
    int32_t velocityY = 0;
    int32_t walkSpeed = 300;
    int32_t gravity = 100;
    int32_t jumpSpeed = 2500;
    bool isWalking = false;
    bool jumpPressed = false;
    bool isAirborne = false;
    bool facingLeft = false;
    // Frames of invulnerability left after a counted hit.
    int32_t invulnerability = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t halfScreenWidth = 0;
    int32_t halfScreenHeight = 0;
    int32_t charge = 0;
};
