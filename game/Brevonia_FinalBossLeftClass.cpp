/*
 * Holds what both boss halves share outside their template: the strength and archer position
 * tests, parking, throwing and death. The halves' machines and UpdateHalf call these functions,
 * passing their own hit points and blink counter by reference, so each half keeps its own state.
 */
#include "Brevonia_FinalBossLeftClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_AuraClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(FinalBossLeftClass)

namespace Brevonia
{
    bool HasStrength(int32_t hitPoints, Strength strength)
    {
        switch (strength) {
        // The two ranges meet without overlap: 4 hit points are strong, 3 are weak.
        case Strength::Strong:
            return hitPoints > 3;
        case Strength::Weak:
            return hitPoints <= 3;
        default:
            return true;
        }
    }

    bool IsArcherInArena()
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        // Without an archer the answer is false, so a parked half stays parked.
        return archer != nullptr && archer->GetPositionX() <= 3100.0f && archer->GetPositionY() >= 2030.0f;
    }

    bool IsArcherAtReset()
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        return archer != nullptr && archer->GetPositionX() >= 5700.0f && archer->GetPositionY() >= 2100.0f;
    }

    namespace
    {
        void ShowSaw(Marrowgate::Sprite* saw, bool visible)
        {
            if (saw != nullptr)
                saw->SetVisible(visible);
        }
    }

    // Hit points are left alone here; KeepHalfParked is what refills them.
    void ParkHalf(Marrowgate::Sprite& half, Marrowgate::Sprite* saw, int32_t& blinkFrames)
    {
        half.SetVelocity(Math::Vector2D(0.0f, 0.0f));
        blinkFrames = 0;
        half.SetVisible(false);
        ShowSaw(saw, false);
        PlaySoundEffect("saw", false);
    }

    void KeepHalfParked(Marrowgate::Sprite& half, Marrowgate::Sprite* saw, int32_t& hitPoints, int32_t& blinkFrames)
    {
        hitPoints = FinalBossHitPoints;
        blinkFrames = 0;
        half.SetVisible(false);
        ShowSaw(saw, false);
        PlaySoundEffect("saw", false);
    }

    void UnparkHalf(Marrowgate::Sprite& half, Marrowgate::Sprite* saw)
    {
        half.SetVisible(true);
        ShowSaw(saw, true);
        PlaySoundEffect("saw");
    }

    void ThrowAuraSphere(const Marrowgate::GameObject& half, int32_t& targetX, int32_t& targetY, float speed)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return;
        // The aim uses the truncated position: an archer at (3000.9, 2100.5) is aimed at as (3000,
        // 2100). The velocity is set once, toward where she stood at the throw.
        targetX = static_cast<int32_t>(archer->GetPositionX());
        targetY = static_cast<int32_t>(archer->GetPositionY());
        if (AuraClass* sphere = Spawn<AuraClass>("aurasphere", half.GetPositionX(), half.GetPositionY()))
            sphere->SetVelocity(
                VelocityToward(half, static_cast<float>(targetX), static_cast<float>(targetY), speed));
    }

    void KillFinalBossHalf(Marrowgate::GameObject& half, Marrowgate::Sprite* saw)
    {
        // The count is kept in the game object, so both halves add to the same total.
        MyGame::GetInstance()->finalBossKills += 1;
        if (saw != nullptr)
            saw->Destroy();
        Explode(half, "bossdestroy");
    }
}
