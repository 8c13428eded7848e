/*
 * Moves, arms and kills the bobbing enemies; feclass adds its start, its update order and its
 * shot. The machines call Hover, Sink, Rise and Shoot, while hitPoints links the hits taken to
 * DieWhenBeaten.
 */
#include "Brevonia_feclass.h"

#include "Brevonia_FireballClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_GoldClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(feclass)

namespace Brevonia
{
    void BobbingEnemy::Hover(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }

    void BobbingEnemy::Sink(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(0.0f, -10.0f));
    }

    void BobbingEnemy::Rise(float dt)
    {
        (void)dt;
        SetVelocity(Math::Vector2D(0.0f, 10.0f));
    }

    void BobbingEnemy::StartBobbing()
    {
        hitPoints = 4;
        blinkFrames = 0;
    }

    void BobbingEnemy::ShootLeft()
    {
        // Without a spawned fireball there is no shot.
        if (FireballClass* fireball = Spawn<FireballClass>("fireball", GetPositionX(), GetPositionY()))
            fireball->SetVelocity(Math::Vector2D(-40.0f, 0.0f));
    }

    void BobbingEnemy::DieWhenBeaten(int32_t& progressFlag, const char* soundName, bool dropsCoin)
    {
        // Damage that takes the count below 0 kills as well.
        if (hitPoints > 0)
            return;
        progressFlag = 1;
        // Read before Explode, so the coin's place does not depend on the enemy afterwards.
        const float x = GetPositionX();
        const float y = GetPositionY();
        Explode(*this, soundName);
        if (dropsCoin)
            Spawn<GoldClass>("gold", x, y);
    }
}

void feclass::OnStart()
{
    StartBobbing();
}

void feclass::Update(float dt)
{
    if (Brevonia::PauseStop(*this))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    UpdateMachines(dt);
    // Comes last: an enemy beaten in this update still steps its machines before it dies.
    DieWhenBeaten(MyGame::GetInstance()->flyingEnemyBDefeated, "bossdestroy", true);
}

void feclass::Shoot(float dt)
{
    (void)dt;
    ShootLeft();
}
