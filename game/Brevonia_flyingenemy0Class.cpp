#include "Brevonia_flyingenemy0Class.h"

#include "Brevonia_ArcherClass.h"

BREVONIA_REGISTER_CLASS(flyingenemy0Class)

namespace Brevonia
{
    void RecordPosition(const Marrowgate::GameObject& object, int32_t& x, int32_t& y)
    {
        x = static_cast<int32_t>(object.GetPositionX());
        y = static_cast<int32_t>(object.GetPositionY());
    }

    void RecordArcherPosition(int32_t& x, int32_t& y)
    {
        if (const ArcherClass* archer = Find<ArcherClass>("archer"))
            RecordPosition(*archer, x, y);
    }

    bool IsInSwoopWindow(int32_t currentX, int32_t currentY, int32_t targetX, int32_t targetY)
    {
        const int32_t across = currentX - targetX;
        const int32_t upDown = currentY - targetY;
        return across > -500 && across < 500 && upDown > -400 && upDown < 400;
    }

    bool IsNear(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t range)
    {
        return ax - bx >= -range && ax - bx <= range && ay - by >= -range && ay - by <= range;
    }

    void KillSwoopingEnemy(Marrowgate::GameObject& enemy)
    {
        const float x = enemy.GetPositionX();
        const float y = enemy.GetPositionY();
        Explode(enemy, "enemydestroy");
        SpawnSprite("gold", x, y);
    }
}

void flyingenemy0Class::OnStart()
{
    hitPoints = 3;
    blinkFrames = 0;
    Brevonia::RecordPosition(*this, currentX, currentY);
    homeX = currentX;
    homeY = currentY;
    freeze.pauseLatched = false;
}

void flyingenemy0Class::Update(float dt)
{
    if (Brevonia::PauseFreeze(*this, freeze))
        return;
    Brevonia::TakeHits(*this, hitPoints, blinkFrames);
    if (hitPoints <= 0)
        Brevonia::KillSwoopingEnemy(*this);
    UpdateMachines(dt);
}

void flyingenemy0Class::FlyHome(float dt)
{
    (void)dt;
    SetVelocity(Brevonia::VelocityToward(*this, static_cast<float>(homeX), static_cast<float>(homeY), 20.0f));
}

void flyingenemy0Class::Hover(float dt)
{
    (void)dt;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void flyingenemy0Class::Swoop(float dt)
{
    (void)dt;
    Brevonia::RecordArcherPosition(targetX, targetY);
    SetVelocity(Brevonia::VelocityToward(*this, static_cast<float>(targetX), static_cast<float>(targetY), 20.0f));
}

void flyingenemy0Class::RecordPosition(float dt)
{
    (void)dt;
    Brevonia::RecordPosition(*this, currentX, currentY);
}

void flyingenemy0Class::RecordArcher(float dt)
{
    (void)dt;
    Brevonia::RecordArcherPosition(targetX, targetY);
}

bool flyingenemy0Class::IsHome(float dt)
{
    (void)dt;
    return Brevonia::IsNear(currentX, currentY, homeX, homeY, 5);
}

bool flyingenemy0Class::SeesArcher(float dt)
{
    (void)dt;
    return Brevonia::IsInSwoopWindow(currentX, currentY, targetX, targetY);
}

bool flyingenemy0Class::ReachedTarget(float dt)
{
    (void)dt;
    return Brevonia::IsNear(currentX, currentY, targetX, targetY, 10);
}
