#include "Brevonia_TotemClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_FireballClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldClass.h"
#include "Brevonia_explosionEffect.h"

BREVONIA_REGISTER_CLASS(TotemClass)

namespace
{
    constexpr int32_t BlinkFramesOnHit = 30;
    // The archer hears a shot within this box around the totem.
    constexpr float HearingRangeX = 1200.0f;
    constexpr float HearingRangeBelow = 800.0f;
    constexpr float FireballSpeedX = -30.0f;
}

void TotemClass::OnStart()
{
    hitPoints = 2;
    blinkFrames = 0;
}

void TotemClass::Update(float dt)
{
    TakeArrowHit();
    Brevonia::HurtArcherOnTouch(*this);
    Brevonia::Blink(*this, blinkFrames);
    if (hitPoints == 0)
        Explode();
    ShootingSM().Update(dt);
}

// Every frame with an arrow contact costs a hit point, blinking or not.
void TotemClass::TakeArrowHit()
{
    if (!Brevonia::IsTouching(*this, "arrow"))
        return;
    if (blinkFrames <= 0)
        blinkFrames = BlinkFramesOnHit;
    hitPoints -= 1;
}

void TotemClass::Explode()
{
    const float x = GetPositionX();
    const float y = GetPositionY();
    Brevonia::SpawnEffect<explosionEffect>("explosion", x, y);
    Destroy();
    Brevonia::PlaySoundEffect("enemydestroy");
    Brevonia::Spawn<GoldClass>("gold", x, y);
}

void TotemClass::Shoot(float dt)
{
    (void)dt;
    if (IsArcherNear())
        Brevonia::PlaySoundEffect("fireball");
    // Always to the left, whether or not she is near.
    if (FireballClass* fireball = Brevonia::Spawn<FireballClass>("fireball", GetPositionX(), GetPositionY()))
        fireball->SetVelocity(Math::Vector2D(FireballSpeedX, 0.0f));
}

// Within 1200 units to either side and at most 800 below her; no limit above.
bool TotemClass::IsArcherNear() const
{
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    if (archer == nullptr)
        return false;
    const float dx = GetPositionX() - archer->GetPositionX();
    const float dy = GetPositionY() - archer->GetPositionY();
    return dx >= -HearingRangeX && dx <= HearingRangeX && dy <= HearingRangeBelow;
}
