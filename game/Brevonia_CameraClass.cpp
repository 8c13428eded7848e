/*
 * Keeps the view on the archer or on the death view, as DeadoraliveSM decides. Update settles the
 * vertical offset and the life count first, because the machine's Follow and LifeLost read them in
 * the same frame.
 */
#include "Brevonia_CameraClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(CameraClass)

namespace
{
    constexpr float MaxX = 6988.0f;
    constexpr float MaxY = 2200.0f;
}

void CameraClass::OnStart()
{
    followOffsetY = 0;
    lastLives = MyGame::GetInstance()->lives;
}

void CameraClass::Update(float dt)
{
    if (const Marrowgate::Sprite* archer = Brevonia::FindArcher())
    {
        if (archer->GetPositionY() > 2000.0f)
        {
            // Steps of 3 end at 201, since 198 still passes the test, and lead back to exactly 0.
            if (followOffsetY < 200)
                followOffsetY += 3;
        }
        else if (followOffsetY > 0)
        {
            followOffsetY -= 3;
        }
    }
    // A gained life raises the mark: after 3 to 4, a fall back to 3 still counts as a loss.
    if (lastLives < MyGame::GetInstance()->lives)
        lastLives = MyGame::GetInstance()->lives;
    DeadoraliveSM().Update(dt);
}

void CameraClass::ShowDeathView(float dt)
{
    (void)dt;
    SetPosition(-749.0f, 1684.0f);
    Brevonia::StopArcher();
    lastLives = MyGame::GetInstance()->lives;
}

void CameraClass::HoldArcher(float dt)
{
    (void)dt;
    Brevonia::StopArcher();
}

void CameraClass::StartFollowing(float dt)
{
    Follow(dt);
    lastLives = MyGame::GetInstance()->lives;
}

void CameraClass::Follow(float dt)
{
    (void)dt;
    Brevonia::FollowArcher(*this, static_cast<float>(followOffsetY), MaxX, MaxY);
}

bool CameraClass::LifeLost(float dt)
{
    (void)dt;
    const int32_t lives = MyGame::GetInstance()->lives;
    return lives > -1 && lastLives > lives;
}
