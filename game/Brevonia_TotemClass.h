#pragma once

// A totem: fires a fireball to the left twice every 4.4 s ("ShootingSM"),
// hurts the archer on touch, blinks and loses a hit point in every frame an
// arrow touches it, and at 0 hit points explodes and leaves a gold coin. It
// has no pause test: it goes on shooting while the game is paused.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class TotemClass : public Brevonia::GameClass<TotemClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(TotemClass)
    static Machine* Build_ShootingSM(TotemClass& owner);
    static constexpr Builder Machines[] = {&Build_ShootingSM};
    Machine& ShootingSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    void TakeArrowHit();
    // "ShootingSM"'s action.
    void Shoot(float dt);

    int32_t hitPoints = 2;
    // The blink counter, in frames.
    int32_t blinkFrames = 0;

private:
    void Explode();
    bool IsArcherNear() const;
};
